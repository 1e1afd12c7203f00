/*
 * Runs a modal prompt with the reason above a masked field, and hands back the text only if the
 * prompt was accepted.
 */
#include "ui/PasswordPrompt.h"

#include "ui/ProgramName.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

QString AskPassword(QWidget* owner, const QString& reason)
{
    QInputDialog prompt(owner);
    prompt.setObjectName(QStringLiteral("passwordPrompt"));
    prompt.setWindowTitle(ProgramName());
    prompt.setLabelText(reason + QStringLiteral("\n\n") +
                        QCoreApplication::translate("PasswordPrompt", "Password for this connection:"));
    prompt.setTextEchoMode(QLineEdit::Password);
    // Accepting an empty field gives the same result as cancelling.
    return prompt.exec() == QDialog::Accepted ? prompt.textValue() : QString();
}
