#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QDialog;

// Drives the dialogs the way a user does: keys go to the focused widget,
// combo items are picked from the opened list, modal windows are answered
// from a timer while the code under test waits in their event loop.

// The named child of `parent`; aborts the test run when it is missing.
template <class Widget>
Widget* Child(const QWidget& parent, const char* name)
{
    auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no child widget named %s", name);
    return child;
}

// Shows `dialog` as the active window, as it stands when it was opened.
void Open(QDialog& dialog);
// Presses and releases `key` on the widget that holds the keyboard focus.
void PressKey(Qt::Key key);
// Gives `widget` the focus, then presses `key`.
void PressKeyIn(QWidget* widget, Qt::Key key);
// Opens the list of `combo` and clicks the item at `index`.
void PickItem(QComboBox* combo, int index);
// The item texts of `combo`, in list order.
QStringList ItemTexts(const QComboBox* combo);
// Object names along the focus chain when Tab is pressed from the focused
// widget until the focus comes back (an editable combo box counts once).
QStringList TabOrder();

// Answers the next message box with `answer` and keeps what it showed.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton answer);

    bool seen = false;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    QTimer timer_;
};

// Runs `action` on the next modal dialog whose class is `className`, once
// it is open.
class WhenModal {
public:
    WhenModal(const char* className, std::function<void(QDialog&)> action);

    bool ran = false;

private:
    QTimer timer_;
};
