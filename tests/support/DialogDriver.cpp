/*
 * Drives dialogs in Qt tests with key and mouse events and reads back what the widgets show. Open
 * has to come before the key helpers, because keys go to the application's focus widget, which
 * exists only while a window is active. A failed check records the failure and returns from the
 * helper alone, so the calling test runs on unless it looks for that itself.
 */
#include "tests/support/DialogDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

void FailMissingChild(const QWidget& parent, const char* className, const char* name)
{
    const QString message = QStringLiteral("%1 has no %2 named %3")
                                .arg(QString::fromLatin1(parent.metaObject()->className()),
                                     QString::fromLatin1(className), QString::fromLatin1(name));
    // qFail records against the running test function; with none running, the process ends
    // instead.
    if (QTest::currentTestFunction() == nullptr) qFatal("%s", qPrintable(message));
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

void Open(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY2(QTest::qWaitForWindowActive(&dialog), "the dialog did not become active");
}

void Type(QWidget* field, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair must go out as one event. For "a" plus an emoji (size 3), i = 1 gives
        // length 2, and the step below moves i to 2 so that the loop ends at 3.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character[0].unicode() < 0x80)
            QTest::keyClicks(field, character);
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, character, Qt::NoModifier);
        i += length - 1;
    }
}

void PressKey(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus != nullptr, "no widget has the focus");
    QTest::keyClick(focus, key);
}

void PressKeyIn(QWidget* widget, Qt::Key key)
{
    widget->setFocus(Qt::OtherFocusReason);
    PressKey(key);
}

void PickItem(QComboBox* combo, int index)
{
    QVERIFY2(index >= 0 && index < combo->count(),
             qPrintable(QStringLiteral("%1 has no item %2").arg(combo->objectName()).arg(index)));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QVERIFY2(QTest::qWaitForWindowExposed(list->window()), "the combo box list did not open");
    const QModelIndex item = list->model()->index(index, combo->modelColumn());
    // The click uses viewport coordinates, so the row must be in view before its rectangle is
    // taken.
    list->scrollTo(item);
    const QPoint centre = list->visualRect(item).center();
    // A press in the list selects; the release picks and closes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!list->isVisible());
}

void PickItem(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1 has no item \"%2\"").arg(combo->objectName(), text)));
    PickItem(combo, index);
}

void AddCancelWays()
{
    // These numbers select the cases in CancelTheWay; keep both in step.
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel clicked") << 0;
    QTest::newRow("Enter on the focused Cancel") << 1;
    QTest::newRow("Esc") << 2;
    QTest::newRow("close box") << 3;
}

void CancelTheWay(int way, QDialog& dialog, QAbstractButton* cancelButton, QWidget* field)
{
    switch (way) {
        case 0:
            QTest::mouseClick(cancelButton, Qt::LeftButton);
            break;
        case 1:
            PressKeyIn(cancelButton, Qt::Key_Return);
            break;
        case 2:
            PressKeyIn(field, Qt::Key_Escape);
            break;
        default:
            dialog.close();
            break;
    }
}

QStringList ItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

namespace {
QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return {};
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget()); combo != nullptr && combo->lineEdit() == focus)
        return combo->objectName();
    return focus->objectName();
}
}  // namespace

QStringList TabOrder()
{
    QStringList names{FocusName()};
    // Stops when the first name comes round again: A, B, C, A gives A, B, C. The limit ends a
    // chain that never returns to its start, after 51 names. Another widget with the first one's
    // name, even an empty name, ends the list early.
    for (int step = 0; step < 50; ++step) {
        PressKey(Qt::Key_Tab);
        const QString name = FocusName();
        if (name == names.front()) return names;
        names << name;
    }
    return names;
}

SeenMessageBox ClickAndAnswer(QAbstractButton* button, QMessageBox::StandardButton answer)
{
    SeenMessageBox seen;
    // Set up before the click, since a modal box keeps mouseClick from returning until it is
    // answered.
    ModalAnswerer answerer({ModalAnswerer::Press(answer, &seen)});
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}

QString Describe(const SeenMessageBox& box)
{
    // Buttons are in hexadecimal: a lone Ok (0x400) reads "buttons 400".
    return QStringLiteral("%1 | %2 | icon %3 | buttons %4")
        .arg(box.caption, box.text)
        .arg(int(box.icon))
        .arg(int(box.buttons), 0, 16);
}

SeenMessageBox ErrorBox(const QString& text)
{
    return {QStringLiteral("Error"), text, QMessageBox::Warning, QMessageBox::Ok};
}
