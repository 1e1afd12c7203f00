/*
 * Turns a message box type into a Qt message box, runs it modally and translates the button
 * pressed into the caller's own answer values. Icon and buttons are picked by separate switches
 * over the same type, so a new type needs a look at both: one that neither names gets the warning
 * icon and a lone OK.
 */
#include "ui/platform/MessageBox.h"

#include <QMessageBox>

namespace {
QMessageBox::Icon IconOf(MessageBoxType type)
{
    switch (type) {
        case MessageBoxType::ErrorOk:
            return QMessageBox::Critical;
        case MessageBoxType::QuestionYesNo:
            return QMessageBox::Question;
        default:
            return QMessageBox::Warning;
    }
}

void SetButtons(QMessageBox& box, MessageBoxType type)
{
    switch (type) {
        case MessageBoxType::QuestionYesNo:
        case MessageBoxType::ExclamationYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MessageBoxType::ExclamationYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        // Both OK types end here; Qt makes a box's only button its escape button too, so Esc
        // answers Ok.
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
}

MessageBoxAnswer AnswerOf(int pressed)
{
    switch (pressed) {
        case QMessageBox::Yes:
            return MessageBoxAnswer::Yes;
        case QMessageBox::No:
            return MessageBoxAnswer::No;
        case QMessageBox::Cancel:
            return MessageBoxAnswer::Cancel;
        default:
            return MessageBoxAnswer::Ok;
    }
}
}  // namespace

MessageBoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageBoxType type)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    // File names and a table's texts go into it: "<u>cars.dat" is a name,
    // not markup, and each line break stays one.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(IconOf(type));
    SetButtons(box, type);
    // exec() returns the standard button's value, not the answer's: Esc in a Yes/No/Cancel box
    // gives QMessageBox::Cancel, which becomes MessageBoxAnswer::Cancel, 2.
    return AnswerOf(box.exec());
}
