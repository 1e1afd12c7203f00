/*
 * Feeds key and mouse events to Qt dialogs and reports where the focus goes. Open comes before the
 * key presses, because keys go to the application's focus widget and PressKey aborts the run when
 * there is none. A modal dialog holds up the code that opens it, so MessageBoxAnswer and WhenModal
 * are created beforehand: each polls from a timer, which the dialog's own event loop keeps
 * running, and acts once.
 */
#include "DialogDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void Open(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    if (!QTest::qWaitForWindowActive(&dialog))
        qFatal("dialog did not become active");
}

void PressKey(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        qFatal("no widget has the focus");
    QTest::keyClick(focus, key);
}

void PressKeyIn(QWidget* widget, Qt::Key key)
{
    widget->setFocus(Qt::OtherFocusReason);
    PressKey(key);
}

void PickItem(QComboBox* combo, int index)
{
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        qFatal("combo box list did not open");
    const QModelIndex item = list->model()->index(index, combo->modelColumn());
    list->scrollTo(item);
    const QPoint centre = list->visualRect(item).center();
    // A press in the list selects; the release picks and closes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!list->isVisible());
}

QStringList ItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

namespace {
QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return {};
    // The focus in an editable combo box sits on its line edit, a child widget, so the name is
    // taken from the parent.
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget()); combo != nullptr && combo->lineEdit() == focus)
        return combo->objectName();
    return focus->objectName();
}
}

QStringList TabOrder()
{
    QStringList names{FocusName()};
    // The first name coming back ends the round and is not repeated: a, b, c, a gives {a, b, c}.
    // If it never comes back, the loop stops after 50 presses with 51 names.
    for (int step = 0; step < 50; ++step) {
        PressKey(Qt::Key_Tab);
        const QString name = FocusName();
        if (name == names.front())
            return names;
        names << name;
    }
    return names;
}

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton answer)
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before the click, so that one object answers one box. What the box showed is
        // copied first, as the box may be gone once it closes.
        timer_.stop();
        seen = true;
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();  // the answer asked for is not offered; the test sees the buttons
    });
    timer_.start();
}

WhenModal::WhenModal(const char* className, std::function<void(QDialog&)> action)
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, className, action = std::move(action)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->inherits(className) || !dialog->isVisible())
            return;
        // Stopped before the action, which may run an event loop of its own where the next tick
        // would start it again.
        timer_.stop();
        ran = true;
        action(*dialog);
    });
    timer_.start();
}
