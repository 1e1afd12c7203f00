/*
 * Drives the car list of the main window by key and mouse and checks deleting, the context menu
 * and copying. Each test starts from Show(), which puts four cars into the global theDatabase and
 * keeps the window in window_, where ClickRow() and CellCentre() find it; init() empties the
 * database and the clipboard beforehand and cleanup() destroys the window. Menus and message boxes
 * run loops of their own, so whatever is to answer them is set up before the key or click that
 * opens them.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The copied text is expected to begin with this line, whichever rows are selected; the columns
// are separated by tabs, as in the rows after it.
const QString kHeading = QStringLiteral("ID\tBrand\tModel\tYear\tPlate no.\n");

// What a test saw of a context menu: its items with their shortcuts.
struct SeenMenu {
    // An item without a shortcut ends in the bar, as "Export as PDF…|" does.
    QStringList items;  // "text|shortcut"
    // Tells a menu that did not come up from one without items;
    // rightClickBelowTheRowsOffersNothing relies on it staying false.
    bool opened = false;
};

// Waits for the context menu to pop up, records it and activates the item
// `choice` (or closes it with Esc when `choice` is empty), from a timer,
// since the menu runs its own loop.
void ChooseFromMenuSoon(const QString& choice, SeenMenu* seen)
{
    QTimer::singleShot(10, [choice, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup yet, so look again in 10 ms.
        if (menu == nullptr) return ChooseFromMenuSoon(choice, seen);
        seen->opened = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            seen->items << action->text() + "|" + action->shortcut().toString();
            if (action->text() == choice) chosen = action;
        }
        // Reached for an empty choice and also for one that matches no item, so that the menu's
        // loop ends in both cases.
        if (chosen == nullptr) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // A real click at the middle of the item, in the menu's own coordinates, closes the menu
        // and activates the item in one go, as a user's click does.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
}
// The Menu key as X11 delivers it: the key, then a context menu event
// from the keyboard for the focused widget.
void PressMenuKey(MainDialog& window)
{
    // Sent to the native window and not to a widget, so Qt itself passes the key on to the focused
    // widget.
    QTest::keyClick(window.windowHandle(), Qt::Key_Menu);
    // Both positions stay at (0, 0), since no mouse is involved: the menu has to act on the
    // current row, not on the row under a point.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

// Counts the menus that pop up while it lives, and closes each with Esc.
struct MenuCounter : QObject {
    int shown = 0;
    // Ends the loop of a menu that pops up; otherwise PressMenuKey() would not return to the test.
    QTimer closer;
    MenuCounter()
    {
        // A filter on the application also sees the events of menus created later, so the test
        // needs no pointer to them. Qt drops the filter when this object is destroyed.
        qApp->installEventFilter(this);
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        });
        closer.start(10);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Counts showings, not objects: one menu shown twice counts as two. Returning false lets
        // the event go on to its receiver.
        if (event->type() == QEvent::Show && qobject_cast<QMenu*>(object)) ++shown;
        return false;
    }
};
}  // namespace

class ListCommandsTest : public QObject {
    Q_OBJECT
private:
    // A member and not a local, so that the helpers reach it and cleanup() destroys it even when a
    // failed check leaves a test early.
    std::unique_ptr<MainDialog> window_;

    MainDialog& Show()
    {
        // The cars go in before the window is built and get the rows and IDs 0 to 3 in this order,
        // which the expected texts below spell out. The two Volvos stand first and last, so under
        // the filter "volvo" the car with ID 3 is in row 1.
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"ZERO");
        // The tab in the plate and the negative year are the awkward values: a copied tab would
        // split the plate into two columns, and the year has to keep its sign.
        AddTestCar(theDatabase, u"Tatra", u"603", -1962, u"ONE\tTAB");
        AddTestCar(theDatabase, u"Škoda", u"Octavia", 2019, u"TWO");
        AddTestCar(theDatabase, u"Volvo", u"740", 1990, u"THREE");
        window_ = ShowMainWindow();
        return *window_;
    }

    QPoint CellCentre(int row) const
    {
        // The row counts the rows shown, so it shifts under a filter; column 1 is the brand.
        // visualRect() answers in coordinates of the viewport, which is why the clicks go to the
        // viewport and not to the table.
        return CarList(*window_)->visualRect(CarList(*window_)->model()->index(row, 1)).center();
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(CarList(*window_)->viewport(), Qt::LeftButton, modifiers, CellCentre(row));
    }

private slots:
    void init()
    {
        // The database outlives a test, so cars left over would shift the rows and IDs. An emptied
        // clipboard keeps a copy that did nothing from passing on an earlier test's text.
        theDatabase.Clear();
        QApplication::clipboard()->clear();
    }
    void cleanup() { window_.reset(); }

    void deleteKeyAsksAndDeletesTheCurrentRowsCar_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("filtered");
        QTest::newRow("Yes") << true << false;
        QTest::newRow("No") << false << false;
        QTest::newRow("Yes, list filtered") << true << true;
    }
    void deleteKeyAsksAndDeletesTheCurrentRowsCar()
    {
        QFETCH(bool, yes);
        QFETCH(bool, filtered);
        MainDialog& window = Show();
        if (filtered) {
            window.ShowFindBar();
            FindBarOf(window)->findEdit->setText("volvo");
            CarList(window)->setFocus();
        }
        // Under the filter the list shows ZERO and THREE. Row 1 is then THREE, while the second
        // car in the database is ONE\tTAB, so a row taken unmapped for a database position would
        // delete the wrong car.
        const int row = filtered ? 1 : 2;  // "THREE" filtered, "TWO" not
        const QString doomed = filtered ? "THREE" : "TWO";
        ClickRow(row);
        SeenMessageBox seen;
        ModalAnswerer answerer({ModalAnswerer::Press(yes ? QMessageBox::Yes : QMessageBox::No, &seen)});
        QTest::keyClick(CarList(window), Qt::Key_Delete);
        QVERIFY(answerer.AllAnswered());
        QCOMPARE(Describe(seen), Describe({"Delete car", "Are you sure you want to delete this car?",
                                           QMessageBox::Question, QMessageBox::Yes | QMessageBox::No}));
        // The filter is expected to survive the deletion: after Yes the filtered list shows ZERO
        // alone, though three cars remain in the database.
        QStringList plates = filtered ? QStringList{"ZERO", "THREE"} : QStringList{"ZERO", "ONE\tTAB", "TWO", "THREE"};
        if (yes) plates.removeAll(doomed);
        QCOMPARE(ShownPlates(window), plates);
        QCOMPARE(theDatabase.cars.size(), size_t(yes ? 3 : 4));
        // Adding the cars directly to the database does not mark the window as modified, so the
        // flag after No is still false and after Yes comes from the deletion.
        QCOMPARE(window.IsModified(), yes);
    }

    void deleteWithoutACurrentRowAsksNothing()
    {
        MainDialog& window = Show();
        window.RefreshCarList();
        ModalAnswerer none;
        QTest::keyClick(CarList(window), Qt::Key_Delete);
        QCOMPARE(theDatabase.cars.size(), size_t(4));
    }

    void contextMenuOffersTheRowCommands_data()
    {
        // "how" selects the way the menu is opened, "choice" is the text of the item to activate;
        // an empty choice closes the menu with Esc.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("choice");
        QTest::newRow("right click, Details") << "right click"
                                              << "Details…";
        QTest::newRow("Menu key, Delete") << "menu key"
                                          << "Delete";
        QTest::newRow("Shift+F10, Copy") << "shift f10"
                                         << "Copy";
        QTest::newRow("right click, closed") << "right click"
                                             << "";
    }
    void contextMenuOffersTheRowCommands()
    {
        QFETCH(QString, how);
        QFETCH(QString, choice);
        MainDialog& window = Show();
        // Starting on row 0 makes a mistake visible: a right click that left the current row alone
        // would act on ZERO instead of ONE\tTAB.
        ClickRow(0);  // the right click or the keys below pick row 1
        QString opened;
        SeenMessageBox question;
        // Stays empty for Copy and for the closed menu, which bring up no dialog.
        std::vector<ModalAnswerer::Step> steps;
        if (choice == "Details…")
            steps.push_back([&opened](QWidget* modal) {
                opened = Child<QLineEdit>(*modal, "plateEdit")->text();
                modal->close();
            });
        if (choice == "Delete") steps.push_back(ModalAnswerer::Press(QMessageBox::Yes, &question));
        ModalAnswerer answerer(std::move(steps));

        SeenMenu menu;
        ChooseFromMenuSoon(choice, &menu);
        if (how == "right click") {
            QTest::mouseClick(CarList(window)->viewport(), Qt::RightButton, {}, CellCentre(1));
            // A click that QTest sends to a widget brings no context menu event with it, so the
            // event follows by hand, with the same point in viewport and in screen coordinates.
            QContextMenuEvent event(QContextMenuEvent::Mouse, CellCentre(1),
                                    CarList(window)->viewport()->mapToGlobal(CellCentre(1)));
            QApplication::sendEvent(CarList(window)->viewport(), &event);
        } else {
            QTest::keyClick(CarList(window), Qt::Key_Down);
            // The Menu key is followed by an event made by hand, whereas Shift+F10 is sent alone,
            // so there the menu has to come from the handling of the key itself.
            if (how == "menu key")
                PressMenuKey(window);
            else
                QTest::keyClick(CarList(window), Qt::Key_F10, Qt::ShiftModifier);
        }
        // The menu may open after the event has been handled, so both checks keep the event loop
        // running until they hold or time out.
        QTRY_VERIFY(menu.opened);
        QTRY_VERIFY(answerer.AllAnswered());
        // Nothing to undo yet: the system's own keys are shown.
        QCOMPARE(menu.items, (QStringList{"Details…|Enter", "Delete|Del", "Copy|Ctrl+C", "Print…|Ctrl+P",
                                          "Export as PDF…|", "Undo|" + QKeySequence(QKeySequence::Undo).toString(),
                                          "Redo|" + QKeySequence(QKeySequence::Redo).toString(),
                                          "Open from Server…|Ctrl+Shift+O", "Save to Server…|", "About Ostrivan|F1"}));
        if (choice == "Details…") QCOMPARE(opened, QStringLiteral("ONE\tTAB"));
        if (choice == "Delete") QCOMPARE(ShownPlates(window), (QStringList{"ZERO", "TWO", "THREE"}));
        // The dialog shows the plate with its tab, but the copy has a space in its place, so the
        // row keeps its five columns.
        if (choice == "Copy") QCOMPARE(QApplication::clipboard()->text(), kHeading + "1\tTatra\t603\t-1962\tONE TAB\n");
        if (choice.isEmpty()) QCOMPARE(theDatabase.cars.size(), size_t(4));
    }

    void theMenuKeyOpensOneMenu()
    {
        MainDialog& window = Show();
        QTest::keyClick(CarList(window), Qt::Key_Down);
        MenuCounter menus;
        PressMenuKey(window);
        // Leaves time for a second menu that is opened with a delay to be counted as well; the
        // timer in MenuCounter closes it.
        QTest::qWait(100);
        QCOMPARE(menus.shown, 1);
    }

    void rightClickBelowTheRowsOffersNothing()
    {
        MainDialog& window = Show();
        // Three pixels above the lower edge of the viewport, which the four rows must not reach
        // for the point to be empty.
        const QPoint below(10, CarList(window)->viewport()->height() - 3);
        SeenMenu menu;
        ChooseFromMenuSoon("", &menu);
        QContextMenuEvent event(QContextMenuEvent::Mouse, below, CarList(window)->viewport()->mapToGlobal(below));
        QApplication::sendEvent(CarList(window)->viewport(), &event);
        // The watcher looks every 10 ms, so a menu that did open would be recorded well before the
        // check.
        QTest::qWait(50);
        QVERIFY(!menu.opened);
    }

    void copyPutsTheSelectedRowsInListOrder_data()
    {
        // A selection is two clicks, "3 ctrl+0" being row 3 and then row 0 with Ctrl held, or
        // "all" for Ctrl+A, with a word to filter by after it. The first case expects row 0 before
        // row 3: list order, not click order.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("text");
        QTest::newRow("rows picked backwards") << "3 ctrl+0"
                                               << "0\tVolvo\t240\t1988\tZERO\n3\tVolvo\t740\t1990\tTHREE\n";
        QTest::newRow("a range") << "1 shift+2"
                                 << "1\tTatra\t603\t-1962\tONE TAB\n2\tŠkoda\tOctavia\t2019\tTWO\n";
        QTest::newRow("Ctrl+A") << "all"
                                << "0\tVolvo\t240\t1988\tZERO\n1\tTatra\t603\t-1962\tONE TAB\n"
                                   "2\tŠkoda\tOctavia\t2019\tTWO\n3\tVolvo\t740\t1990\tTHREE\n";
        // Rows hidden by the filter are not copied, and the second Volvo keeps its ID 3 although
        // it is shown in row 1.
        QTest::newRow("Ctrl+A, filtered") << "all volvo"
                                          << "0\tVolvo\t240\t1988\tZERO\n3\tVolvo\t740\t1990\tTHREE\n";
    }
    void copyPutsTheSelectedRowsInListOrder()
    {
        QFETCH(QString, selection);
        QFETCH(QString, text);
        MainDialog& window = Show();
        if (selection.startsWith("all")) {
            if (selection.endsWith("volvo")) {
                window.ShowFindBar();
                FindBarOf(window)->findEdit->setText("volvo");
                CarList(window)->setFocus();
            }
            QTest::keyClick(CarList(window), Qt::Key_A, Qt::ControlModifier);
        } else {
            const QStringList clicks = selection.split(' ');
            ClickRow(clicks[0].toInt());
            const QString second = clicks[1];
            // The row is the last character, so "shift+2" gives 2; this notation holds for rows 0
            // to 9.
            ClickRow(second.back().digitValue(), second.startsWith("ctrl") ? Qt::ControlModifier : Qt::ShiftModifier);
        }
        QTest::keyClick(CarList(window), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), kHeading + text);
    }

    void ctrlCInTheFindFieldCopiesItsText()
    {
        MainDialog& window = Show();
        window.ShowFindBar();
        QLineEdit* field = FindBarOf(window)->findEdit;
        field->setText("tatra");
        field->selectAll();
        // The same keys copy rows when the list has them; here the bare word is expected, without
        // the heading line.
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("tatra"));
    }
};

QTEST_MAIN(ListCommandsTest)
#include "ListCommandsTest.moc"
