#include "ui/LockWaitWindow.h"

#include "ui/DisplayName.h"
#include "ui/ProgramName.h"
#include "ui/SharedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>

namespace {

// A shorter wait shows nothing: most locks are let go within it.
constexpr std::chrono::milliseconds kShownAfter{500};

QPointer<QProgressDialog>& Window()
{
    static QPointer<QProgressDialog> window;
    return window;
}

}  // namespace

bool ShowLockWait(const LockWaitState& state)
{
    QPointer<QProgressDialog>& window = Window();
    if (state.over) {
        delete window.data();
        return true;
    }
    if (state.waited < kShownAfter) return true;
    if (!window) {
        window = new QProgressDialog(QApplication::activeWindow());
        window->setWindowTitle(CaptionAbout(DisplayName(state.path)));
        // The file's name is no markup: "<u>cars.dat" reads as it is.
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        window->setLabel(label);
        window->setLabelText(QCoreApplication::translate("LockWaitWindow", "Waiting for %1 to finish with “%2”…")
                                 .arg(SharedText(state.holder.toStdString()), DisplayName(state.path)));
        window->setRange(0, 0);  // no end known: a busy bar
        window->setWindowModality(Qt::ApplicationModal);
        window->setMinimumDuration(0);
        window->show();
    }
    // The modal window keeps clicks from the others, which repaint meanwhile.
    QCoreApplication::processEvents();
    return !window->wasCanceled();
}
