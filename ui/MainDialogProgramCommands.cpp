// The window's commands about the program itself: About (F1, also in the
// list's menu) and Quit (Ctrl+Q), which asks about unsaved changes as
// closing does.

#include "ui/AboutBox.h"
#include "ui/MainDialog.h"

#include <QAction>

void MainDialog::SetUpProgramCommands()
{
    aboutAction_ = new QAction(tr("About Ostrivan"), this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_->setShortcutContext(Qt::WindowShortcut);
    connect(aboutAction_, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    addAction(aboutAction_);

    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &MainDialog::reject);
    addAction(quit);
}
