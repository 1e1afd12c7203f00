#pragma once

#include "tests/support/ModalAnswerer.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QDialog;

// Drives the dialogs the way a user does: keys go to the focused widget,
// combo items are picked from the opened list, message boxes are answered.

// Records that `parent` has no `className` named `name`: the running test
// fails; outside a test (a benchmark) the program stops with the message.
void FailMissingChild(const QWidget& parent, const char* className, const char* name);

// The named child of `parent`. When there is none the test fails, naming
// it, and goes on with a hidden stand-in that `parent` owns, so what follows
// fails on its own instead of ending the whole run.
template <class Widget>
Widget* Child(const QWidget& parent, const char* name)
{
    if (auto* child = parent.findChild<Widget*>(QString::fromLatin1(name))) return child;
    FailMissingChild(parent, Widget::staticMetaObject.className(), name);
    return new Widget(const_cast<QWidget*>(&parent));
}

// Shows `dialog` as the active window, as it stands when it was opened.
void Open(QDialog& dialog);
// Types `text` into `field` one key press per character, as a keyboard
// layout that has the character on a key would.
void Type(QWidget* field, const QString& text);
// Presses and releases `key` on the widget that holds the keyboard focus.
void PressKey(Qt::Key key);
// Gives `widget` the focus, then presses `key`.
void PressKeyIn(QWidget* widget, Qt::Key key);
// Opens the list of `combo` and clicks the item at `index`, or the one
// that reads `text`.
void PickItem(QComboBox* combo, int index);
void PickItem(QComboBox* combo, const QString& text);
// The four ways a user backs out of a dialog, as rows of a data function
// (column "way"), and doing one of them: Cancel clicked, Enter on the
// focused Cancel, Esc in `field`, the close box.
void AddCancelWays();
void CancelTheWay(int way, QDialog& dialog, QAbstractButton* cancelButton, QWidget* field);
// The item texts of `combo`, in list order.
QStringList ItemTexts(const QComboBox* combo);
// Object names along the focus chain when Tab is pressed from the focused
// widget until the focus comes back (an editable combo box counts once).
QStringList TabOrder();

// Clicks `button` and answers the message box that follows with `answer`;
// returns what the box showed (all empty when none came).
SeenMessageBox ClickAndAnswer(QAbstractButton* button, QMessageBox::StandardButton answer);
// A message box the way a test compares it: caption, text, icon, buttons.
QString Describe(const SeenMessageBox& box);
// The refusal of an edit: exclamation icon, OK only, caption "Error".
SeenMessageBox ErrorBox(const QString& text);
