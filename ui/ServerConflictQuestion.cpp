/*
 * Builds and shows the modal question that follows a refused save, and turns the button pressed
 * into a ServerConflictAnswer. Nothing is saved or replaced here: acting on the answer is left to
 * the caller.
 */
#include "ui/ServerConflictQuestion.h"

#include "ui/ServerInventories.h"

#include "exchange/PostgresSchema.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

namespace {
QString WhatHappened(const QString& name, const std::optional<InventorySummary>& theirs, bool named)
{
    // Tested first, because the other texts read `theirs`; `named` makes no difference here.
    if (!theirs)
        return QCoreApplication::translate("ServerConflictQuestion",
                                           "%1 was removed from the server since you opened or saved it.")
            .arg(Quoted(name));
    const QString when = ShownPushTime(theirs->pushedAt);
    if (named)
        return QCoreApplication::translate("ServerConflictQuestion",
                                           "%1 is already on the server: revision %2, pushed by %3 at %4.")
            .arg(Quoted(name))
            .arg(theirs->revision)
            .arg(theirs->pushedBy, when);
    // The revision fills %1 first; name, pusher and time then go into %2 to %4 in a single call,
    // so a "%3" within the name stays as it is.
    return QCoreApplication::translate("ServerConflictQuestion",
                                       "Revision %1 of %2 was pushed by %3 at %4, since you opened or saved it.")
        .arg(theirs->revision)
        .arg(Quoted(name), theirs->pushedBy, when);
}
}  // namespace

ServerConflictAnswer AskAboutTheirPush(QWidget* owner, const QString& name,
                                       const std::optional<InventorySummary>& theirs, bool named)
{
    QMessageBox box(owner);
    box.setWindowTitle(QCoreApplication::translate("ServerConflictQuestion", "Inventory changed on the server"));
    // Names come from users and the server; plain text keeps a "<b>" in one from being shown as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setText(WhatHappened(name, theirs, named) + QStringLiteral(" ") +
                QCoreApplication::translate("ServerConflictQuestion", "Nothing was saved.") + QStringLiteral("\n\n") +
                QCoreApplication::translate("ServerConflictQuestion",
                                            "Save your inventory as a file, replace theirs with yours, or cancel?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Yes | QMessageBox::Cancel);
    // Only the labels change: exec() still returns Save or Yes, which the switch below relies on.
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("ServerConflictQuestion", "Save as &File…"));
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("ServerConflictQuestion", "&Replace Theirs"));
    // Enter picks the choice that leaves the server's inventory alone; replacing it takes a
    // deliberate click or shortcut.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return ServerConflictAnswer::SaveAsFile;
        case QMessageBox::Yes:
            return ServerConflictAnswer::Replace;
        // Cancel lands here, and so do Escape and closing the box, through the escape button set
        // above.
        default:
            return ServerConflictAnswer::Cancel;
    }
}
