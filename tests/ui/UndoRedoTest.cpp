// Undo and redo on the real window, by their keys and the list's menu,
// checked against the stored bytes of the inventory before and after.
#include "data/Database.h"
#include "tests/support/Bytes.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/WindowEdits.h"
#include "ui/MainDialog.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// An inventory as only a file can hold it: plate "A" three times, brand
// "B" twice, model "M" twice under the first; car ids with gaps.
QByteArray FileWithRepeats()
{
    // Three counters come first, then brands, models and cars, each list led by its count. A brand
    // is id and name; a model is id, brand id, name and door count; a car is id, model id, plate
    // and year. The counters 3, 3 and 20 lie above the ids in use, which end at 2, 2 and 15.
    Bytes b;
    b.Int(3).Int(3).Int(20);
    b.Int(3).Int(0).Str(u"B").Int(1).Str(u"B").Int(2).Str(u"\u0160koda");
    b.Int(3).Int(0).Int(0).Str(u"M").Int(4).Int(1).Int(0).Str(u"M").Int(2).Int(2).Int(2).Str(u"Fabia").Int(5);
    const char16_t* plates[] = {u"A", u"Z 1", u"A", u"Ž 2", u"A", u"C 3"};
    b.Int(6);
    // Car c gets id 3c, model c mod 3 and year 2000 + c, so c = 4 is id 12, model 1, plate "A",
    // 2004. The three "A" cars differ in id, model and year, and a step applied to the wrong one
    // shows in the bytes.
    for (int c = 0; c < 6; ++c) b.Int(3 * c).Int(c % 3).Str(plates[c]).Int(2000 + c);
    return QByteArray(reinterpret_cast<const char*>(b.data.data()), qsizetype(b.data.size()));
}

// The stored bytes without the three counters, which never go back.
QByteArray Records(const QByteArray& stored) { return stored.mid(12); }

QByteArray Stored() { return StoredContents(theDatabase); }

bool Unsaved(const MainDialog& window) { return window.windowTitle().contains(u'*'); }

// The window's action whose text begins with `command` ("Undo", "Redo").
QAction* Command(const MainDialog& window, const QString& command)
{
    // Matched by its beginning because the text goes on with the name of the step, as in "Undo add
    // car". Only actions added to the window itself are searched.
    for (QAction* action : window.actions())
        if (action->text().startsWith(command)) return action;
    return nullptr;
}

// The key goes to the list, so the step runs through the window's shortcut and not by a direct
// call. With no step left it must change nothing, which newAndOpenForgetTheSteps checks.
void Undo(MainDialog& window) { QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier); }
void RedoShiftZ(MainDialog& window)
{
    QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}
void RedoY(MainDialog& window) { QTest::keyClick(CarList(window), Qt::Key_Y, Qt::ControlModifier); }

// Rows are counted in the list as it stands at the call, so after other edits the same row can be
// another car. A name that matches no line makes no edit.
void Edit(MainDialog& window, const QString& edit)
{
    if (edit == "model, new brand") AddModelThroughWindow(window, "Lada", "Niva", "3");
    // The empty door count gets the model refused, yet the brand made for it stays, so this too is
    // a step to undo.
    if (edit == "model, brand only") AddModelThroughWindow(window, "Moskvich", "412", "");
    if (edit == "model, known brand") AddModelThroughWindow(window, "Škoda", "Octavia", "5");
    if (edit == "car") AddCarThroughWindow(window, "Škoda", "Fabia", "2011", "NEW 1");
    if (edit == "year") ChangeCarThroughWindow(window, 3, "1999", "Ž 2");
    if (edit == "plate") ChangeCarThroughWindow(window, 0, "2000", "FREE");     // the first of three "A"
    if (edit == "delete") DeleteCarThroughWindow(window, 2, DeleteFrom::List);  // the second "A"
    if (edit == "delete in details") DeleteCarThroughWindow(window, 0, DeleteFrom::Details);
}
}  // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    // The window with the file of repeats opened, as Open leaves it.
    MainDialog& OpenRepeats()
    {
        const QString path = folder_->Write("cars.dat", FileWithRepeats());
        window_ = ShowMainWindow();
        // QVERIFY leaves its function without a value and cannot be used in one that returns a
        // reference, so a failure here ends the run.
        if (!window_->OpenDatabaseFile(path)) qFatal("the inventory did not open");
        return *window_;
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
    }
    void cleanup() { window_.reset(); }

    void everyEditIsUndoneAndRedoneExactly_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("name");
        QTest::newRow("add model, new brand") << "model, new brand"
                                              << "add model";
        QTest::newRow("add model refused, its new brand stays") << "model, brand only"
                                                                << "add model";
        QTest::newRow("add model, known brand") << "model, known brand"
                                                << "add model";
        QTest::newRow("add car") << "car"
                                 << "add car";
        QTest::newRow("change the year") << "year"
                                         << "change car";
        QTest::newRow("change a repeated plate") << "plate"
                                                 << "change car";
        QTest::newRow("delete from the list") << "delete"
                                              << "delete car";
        QTest::newRow("delete from the details") << "delete in details"
                                                 << "delete car";
    }
    void everyEditIsUndoneAndRedoneExactly()
    {
        QFETCH(QString, edit);
        QFETCH(QString, name);
        MainDialog& window = OpenRepeats();
        const QByteArray before = Stored();
        QCOMPARE(Command(window, "Undo")->isEnabled(), false);

        Edit(window, edit);
        const QByteArray after = Stored();
        QVERIFY(Records(after) != Records(before));
        QVERIFY(Unsaved(window));
        QCOMPARE(Command(window, "Undo")->text(), "Undo " + name);

        Undo(window);
        // Only the records are compared after an undo, since ids once given stay spent. The order
        // of the cars is part of the bytes, so a deleted car has to come back at its old place.
        QCOMPARE(Records(Stored()), Records(before));
        QVERIFY(!Unsaved(window));
        QCOMPARE(Command(window, "Redo")->text(), "Redo " + name);
        RedoShiftZ(window);
        // The whole bytes this time: a redo brings back the same ids without drawing new ones, so
        // the counters stay where the first run of the edit left them.
        QCOMPARE(Stored(), after);
        QVERIFY(Unsaved(window));
        Undo(window);
        RedoY(window);
        QCOMPARE(Stored(), after);

        // Undone and saved, the file holds what it held, but for the counters.
        Undo(window);
        // If the edit drew an id, the counters on disk change only with this save, and the wait
        // below ends once the file is written.
        QTest::keyClick(CarList(window), Qt::Key_S, Qt::ControlModifier);
        // The shortcut presses the button visibly, briefly, then saves.
        QTRY_COMPARE(folder_->Read("cars.dat").left(12), after.left(12));
        QCOMPARE(Records(folder_->Read("cars.dat")), Records(FileWithRepeats()));
    }

    // Every edit kind in a row, done again to the end and taken back to
    // the start step by step; there the window closes without a question.
    void mixedEditsGoBackAndForthStepByStep()
    {
        MainDialog& window = OpenRepeats();
        // Rows put in and taken out one by one keep the model's contract,
        // and the list shows the cars as they are.
        QAbstractItemModelTester rowsChecked(CarList(window)->model(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto plates = [] {
            QStringList plates;
            for (const auto& car : theDatabase.cars) plates << QString::fromStdU16String(car->plate);
            return plates;
        };
        const QStringList edits{"model, new brand", "model, brand only", "car", "year", "plate",
                                "delete",           "delete in details"};
        // states[i] holds the bytes after i edits, states[0] those of the opened file, so seven
        // edits give eight entries. Six cars, one added and two deleted, leave five in the last.
        QList<QByteArray> states{Stored()};
        for (const QString& edit : edits) {
            Edit(window, edit);
            states << Stored();
        }
        for (qsizetype i = edits.size(); i > 0; --i) {
            Undo(window);
            // Undoing edit i leads to states[i - 1]. The list is checked as well, since the
            // records can be right while a row is stale.
            QCOMPARE(Records(Stored()), Records(states[i - 1]));
            QCOMPARE(ShownPlates(window), plates());
        }
        // Odd steps are redone with Ctrl+Y and even ones with Ctrl+Shift+Z, so both keys have to
        // work on the same history.
        for (qsizetype i = 1; i <= edits.size(); ++i) {
            (i % 2 ? RedoY : RedoShiftZ)(window);
            QCOMPARE(Records(Stored()), Records(states[i]));
            QCOMPARE(ShownPlates(window), plates());
        }
        QCOMPARE(Stored(), states.back());
        for (qsizetype i = edits.size(); i > 0; --i) Undo(window);
        QCOMPARE(Records(Stored()), Records(states[0]));
        QVERIFY(!Unsaved(window));
        ModalAnswerer none;
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(CarList(window), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
    }

    // Counted in steps from the opened file, the save lies at 2. One undo leads to 1 and shows the
    // mark, the redo returns to 2 and clears it. Two undos lead to 0, where the deletion becomes a
    // new step 1 and the old steps 1 and 2 are dropped.
    void theUnsavedMarkFollowsTheLastSave()
    {
        MainDialog& window = OpenRepeats();
        Edit(window, "car");
        Edit(window, "year");
        QTest::keyClick(CarList(window), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!Unsaved(window));
        Undo(window);
        QVERIFY(Unsaved(window));
        RedoY(window);
        QVERIFY(!Unsaved(window));
        Undo(window);
        Undo(window);
        Edit(window, "delete");
        // The saved state lay on the branch the new edit replaced.
        QVERIFY(!Command(window, "Redo")->isEnabled());
        // This is the state of the opened file again, but the disk holds the later save with the
        // added car and the changed year, so the mark has to stay.
        Undo(window);
        QVERIFY(Unsaved(window));
    }

    void theListsMenuNamesTheStepsAndTakesThemBack()
    {
        MainDialog& window = OpenRepeats();
        Edit(window, "delete");
        Edit(window, "car");
        Undo(window);
        QStringList offered;
        // Set before the event is sent, because the menu holds up sendEvent until it is closed. By
        // the time that call returns, `offered` is filled.
        QTimer::singleShot(20, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* undo = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                offered << action->text();
                if (action->text().startsWith("Undo")) undo = action;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
        });
        // visualRect gives viewport coordinates, so the event goes to the viewport, along with the
        // same point mapped to the screen.
        const QPoint row = CarList(window)->visualRect(CarList(window)->model()->index(0, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, row, CarList(window)->viewport()->mapToGlobal(row));
        QApplication::sendEvent(CarList(window)->viewport(), &event);
        QCOMPARE(offered, (QStringList{"Details…", "Delete", "Copy", "Print…", "Export as PDF…", "Undo delete car",
                                       "Redo add car", "Open from Server…", "Save to Server…", "About Ostrivan"}));
        QCOMPARE(Records(Stored()), Records(FileWithRepeats()));
    }

    void newAndOpenForgetTheSteps_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("New") << false;
        QTest::newRow("Open") << true;
    }
    void newAndOpenForgetTheSteps()
    {
        QFETCH(bool, open);
        MainDialog& window = OpenRepeats();
        // Two edits and one undo leave a step on either side, so both Undo and Redo have something
        // to forget. The deletion is still unsaved, which is why the question comes first.
        Edit(window, "delete");
        Edit(window, "model, new brand");
        Undo(window);
        {
            std::vector<ModalAnswerer::Step> steps{ModalAnswerer::Press(QMessageBox::No)};
            if (open) steps.push_back(ModalAnswerer::ChooseFile(folder_->Path("cars.dat")));
            ModalAnswerer answerer(std::move(steps));
            QTest::keyClick(CarList(window), open ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
            QTRY_VERIFY(answerer.AllAnswered());
        }
        const QByteArray fresh = Stored();
        QVERIFY(!Command(window, "Undo")->isEnabled());
        QVERIFY(!Command(window, "Redo")->isEnabled());
        Undo(window);
        RedoY(window);
        QCOMPARE(Stored(), fresh);
        QVERIFY(!Unsaved(window));
    }

    // A thousand steps are kept; the car of the step that falls off is
    // freed, and its memory goes to the next car.
    void aThousandStepsAreKept()
    {
        AddModelThroughWindow(*(window_ = ShowMainWindow()), "Lada", "Niva", "3");
        MainDialog& window = *window_;
        // These cars go into the inventory past the window, so the list is refreshed before its
        // rows are used.
        for (int i = 0; i < 1002; ++i) AddTestCarFast(i);
        window.RefreshCarList();
        // Kept only as an address to compare; the car itself is gone by then.
        const Car* first = window.CarOfRow(0);
        // With the added model this makes 1002 edits, two more than are kept: the model's step and
        // the deletion of car 0 fall off.
        for (int i = 0; i < 1001; ++i) DeleteCarThroughWindow(window, 0, DeleteFrom::List);
        AddCarThroughWindow(window, "Lada", "Niva", "1990", "LAST");
        QCOMPARE(theDatabase.cars.back().get(), first);
        // The added car, then the last 999 deletions (the step of car 1 fell
        // off with that add).
        for (int i = 0; i < 1000; ++i) Undo(window);
        QVERIFY(!Command(window, "Undo")->isEnabled());
        // 999 cars have come back, ids 2 to 1000, and car 1001 was never deleted.
        QCOMPARE(theDatabase.cars.size(), size_t(1000));
        QCOMPARE(theDatabase.cars.front()->id, 2);
    }

private:
    // Stands outside the slots, so Qt Test does not run it as a test. The Niva added at the start
    // is the only model, hence front().
    static void AddTestCarFast(int i)
    {
        CarModel* niva = theDatabase.models.front().get();
        theDatabase.AddCar(niva->brand, niva, u"1990", QString::number(i).toStdU16String());
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included below the class.
QTEST_MAIN(UndoRedoTest)
#include "UndoRedoTest.moc"
