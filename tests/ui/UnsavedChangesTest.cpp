/*
 * Drives the real main window and its dialogs to check when the inventory counts as changed, how
 * the caption shows it, and what happens to the changes when the user closes the window, starts
 * anew or opens another file. A test fills the global inventory, shows the window and plans its
 * answers as a list of steps. The list goes to a ModalAnswerer before the click or key that opens
 * the first modal window, because the steps serve the windows in the order they appear. Once all
 * are answered, the test looks at the window, the inventory in memory and the file on disk, which
 * may differ from each other. The inventory is shared by all tests, so it is cleared before each
 * one.
 */
#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"
#include "ui/MainDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
using Step = ModalAnswerer::Step;

const SeenMessageBox kNoBox{};

// The expected question, compared through Describe. It names the file without the asterisk,
// although the window's own caption carries one at that moment.
SeenMessageBox SaveQuestion(const QString& name)
{
    return {name + QStringLiteral(" - Ostrivan"), QStringLiteral("Do you want to save the changes to %1?").arg(name),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
}

// Answers the question with a button, or with Esc ("esc").
Step Answer(const QString& answer, SeenMessageBox* seen)
{
    // No button stands for Esc, so this branch notes what the box shows and then sends the key.
    // The note comes first because the key closes the box. `seen` is written through a pointer and
    // has to outlive the answerer.
    if (answer == "esc")
        return [seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY2(box, "the modal window is not a message box");
            *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            QTest::keyClick(box, Qt::Key_Escape);
        };
    // Any word other than "yes" and "no" means Cancel.
    const auto button = answer == "yes" ? QMessageBox::Yes : answer == "no" ? QMessageBox::No : QMessageBox::Cancel;
    return ModalAnswerer::Press(button, seen);
}

// For a modal window that must be of one type. A wrong one ends the run and names its class, since
// a function that returns a pointer cannot use QVERIFY.
template <class Dialog>
Dialog* As(QWidget* modal)
{
    auto* dialog = qobject_cast<Dialog*>(modal);
    if (dialog == nullptr) qFatal("the modal window is a %s", modal->metaObject()->className());
    return dialog;
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Clicks `button` of a dialog once the step that found it has returned, so
// the answerer can see a box that the click opens.
void ClickLater(QAbstractButton* button)
{
    // The button is also the timer's context object, so the click is dropped if the button is
    // destroyed before its turn.
    QTimer::singleShot(0, button, [button] { Click(button); });
}
}  // namespace

class UnsavedChangesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    // The window on a saved file of two cars, shown and active.
    MainDialog& ShowSavedInventory(const QString& path)
    {
        // Both cars are added before the window exists, so it starts unchanged, with the Volvo in
        // row 0 and the Tatra in row 1. With an empty path no file is written and the window comes
        // up as Untitled.
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"V 240");
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T 603");
        if (!path.isEmpty()) SaveDatabaseFile(path, theDatabase);
        window_ = ShowMainWindow(path);
        return *window_;
    }

    // Changes the inventory the way a user does: a third car's details are
    // opened by Enter on its row and its year changed.
    static void ChangeAYear(MainDialog& window)
    {
        // This car goes straight into the inventory and is not on disk until a save. That lets a
        // test tell a file saved later, with three cars, from an untouched one with two. The list
        // shows it, in row 2, only after the refresh.
        AddTestCar(theDatabase, u"Lada", u"Niva", 1977, u"L 1977");
        window.RefreshCarList();
        CarList(window)->setCurrentIndex(CarList(window)->model()->index(2, 0));
        // The answerer has to stand before the key press that opens the dialog. Selecting the old
        // text first makes "1980" replace 1977 instead of being typed next to it.
        ModalAnswerer answerer({[](QWidget* modal) {
            auto* dialog = As<CarInfoDialog>(modal);
            auto* year = Child<QLineEdit>(*dialog, "yearEdit");
            year->selectAll();
            QTest::keyClicks(year, "1980");
            ClickLater(Child<QPushButton>(*dialog, "okButton"));
        }});
        QTest::keyClick(CarList(window), Qt::Key_Return);
        QTRY_VERIFY(answerer.AllAnswered());
        QCOMPARE(theDatabase.cars[2]->year, 1980);
        // As the system does once the dialog has gone; offscreen needs help.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
    }
    void cleanup() { window_.reset(); }

    // The first word of `edit` picks the way in: "model" and "car" press a button, "details" opens
    // a row of the list. `changed` is true even where the model is refused, if its new brand was
    // made before that, because the brand stays.
    void editsMarkTheInventoryAndTheCaption_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("changed");
        QTest::newRow("model added") << "model ok" << true;
        QTest::newRow("new brand, then door count missing") << "model brand only" << true;
        QTest::newRow("new brand, then no model id left") << "model no id" << true;
        QTest::newRow("model dialog cancelled") << "model cancel" << false;
        QTest::newRow("car added") << "car ok" << true;
        QTest::newRow("car refused: plate missing") << "car no plate" << false;
        QTest::newRow("details: year changed") << "details year" << true;
        QTest::newRow("details: OK without a change") << "details ok" << false;
        QTest::newRow("details: delete confirmed") << "details delete" << true;
        QTest::newRow("details: delete declined, then Cancel") << "details keep" << false;
    }
    void editsMarkTheInventoryAndTheCaption()
    {
        QFETCH(QString, edit);
        QFETCH(bool, changed);
        MainDialog& window = ShowSavedInventory(folder_->Path("cars.dat"));
        QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));

        std::vector<Step> steps;
        QAbstractButton* opener = nullptr;
        if (edit.startsWith("model")) {
            opener = AddModelButton(window);
            // As a loaded file can leave it: the brand is made, then the model fails.
            if (edit == "model no id") theDatabase.nextModelId = INT32_MAX;
            steps.push_back([edit](QWidget* modal) {
                auto* dialog = As<AddCarModelDialog>(modal);
                QTest::keyClicks(Child<QComboBox>(*dialog, "brandCombo")->lineEdit(), "Dacia");
                // The other two cases leave name and door count empty: "model cancel" gives the
                // typed brand up with the dialog, while "model brand only" presses OK and is
                // refused.
                if (edit == "model ok" || edit == "model no id") {
                    QTest::keyClicks(Child<QLineEdit>(*dialog, "nameEdit"), "1300");
                    QTest::keyClicks(Child<QLineEdit>(*dialog, "doorCountEdit"), "4");
                }
                const bool cancel = edit == "model cancel";
                ClickLater(Child<QPushButton>(*dialog, cancel ? "cancelButton" : "okButton"));
            });
            if (edit == "model no id")
                steps.push_back([](QWidget* modal) {
                    auto* box = As<QMessageBox>(modal);
                    QVERIFY2(box->text().startsWith("The change could not be made"), qPrintable(box->text()));
                    Click(box->button(QMessageBox::Ok));
                });
            if (edit == "model brand only")
                steps.push_back([](QWidget* modal) {
                    auto* box = As<QMessageBox>(modal);
                    QCOMPARE(box->text(), QStringLiteral("Please fill in all required fields"));
                    Click(box->button(QMessageBox::Ok));
                });
        } else if (edit.startsWith("car")) {
            opener = AddCarButton(window);
            steps.push_back([edit](QWidget* modal) {
                auto* dialog = As<AddCarDialog>(modal);
                auto* brands = Child<QComboBox>(*dialog, "brandCombo");
                PickItem(brands, brands->findText("Volvo"));
                PickItem(Child<QComboBox>(*dialog, "modelCombo"), 0);
                QTest::keyClicks(Child<QLineEdit>(*dialog, "yearEdit"), "2001");
                // Without a plate the car is refused and leaves nothing behind, so the inventory
                // stays unchanged, unlike after a refused model with a new brand.
                if (edit == "car ok") QTest::keyClicks(Child<QLineEdit>(*dialog, "plateEdit"), "NEW");
                ClickLater(Child<QPushButton>(*dialog, "okButton"));
            });
            if (edit == "car no plate") steps.push_back(ModalAnswerer::Press(QMessageBox::Ok));
        } else {
            // Row 1 is the Tatra of 1962, so typing 1963 is a real change, while "details ok"
            // confirms the values as they are and must leave no mark.
            CarList(window)->setCurrentIndex(CarList(window)->model()->index(1, 0));
            steps.push_back([edit](QWidget* modal) {
                auto* dialog = As<CarInfoDialog>(modal);
                if (edit == "details year") {
                    auto* year = Child<QLineEdit>(*dialog, "yearEdit");
                    year->selectAll();
                    QTest::keyClicks(year, "1963");
                }
                const bool deleting = edit == "details delete" || edit == "details keep";
                ClickLater(Child<QPushButton>(*dialog, deleting ? "deleteButton" : "okButton"));
            });
            // A confirmed deletion also closes the details, so these two steps are the whole plan.
            // After "details keep" the dialog is still open and a third step closes it.
            if (edit == "details delete") steps.push_back(ModalAnswerer::Press(QMessageBox::Yes));
            if (edit == "details keep") steps.push_back(ModalAnswerer::Press(QMessageBox::No));
        }
        // A refusal leaves its dialog open: the user then closes it.
        if (steps.size() == 2 && edit != "details delete") steps.push_back([](QWidget* modal) { modal->close(); });
        // Counted before the list is moved away: 1 for "model ok", 2 for "details delete", 3 for
        // "car no plate", where the dialog, the message and the closing each take a step.
        const size_t planned = steps.size();
        ModalAnswerer answerer(std::move(steps));
        // Only the details have no button; their row is opened with the keypad's Enter, while
        // ChangeAYear uses the main one, so both keys are tried.
        if (opener)
            Click(opener);
        else
            QTest::keyClick(CarList(window), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(answerer.AllAnswered());
        QVERIFY(planned > 0);

        QCOMPARE(window.IsModified(), changed);
        QCOMPARE(window.windowTitle(), changed ? QStringLiteral("cars.dat* - Ostrivan") : "cars.dat - Ostrivan");
    }

    // Each way of discarding the inventory, with each answer to the question.
    void questionBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("answer");
        // Five acts with four answers give 20 rows, named like "New, esc".
        for (const char* act : {"Esc", "close box", "Ctrl+Q", "New", "Open"})
            for (const char* answer : {"yes", "no", "cancel", "esc"})
                QTest::addRow("%s, %s", act, answer) << act << answer;
    }
    void questionBeforeDiscarding()
    {
        QFETCH(QString, act);
        QFETCH(QString, answer);
        const QString path = folder_->Path("cars.dat");
        const QString other = folder_->Path("other.dat");
        {
            // A separate inventory, so theDatabase stays empty for the window. Its single car
            // tells an opened other.dat from the three cars in memory.
            Database one;
            AddTestCar(one, u"Zaz", u"968", 1980, u"OTHER");
            SaveDatabaseFile(other, one);
        }
        MainDialog& window = ShowSavedInventory(path);
        ChangeAYear(window);
        QSignalSpy finished(&window, &QDialog::finished);

        SeenMessageBox seen;
        std::vector<Step> steps{Answer(answer, &seen)};
        // Esc on the question counts as Cancel. Open goes on to its file dialog only after Yes or
        // No, so the step for it is planned only then; otherwise it would wait for a dialog that
        // must not come.
        const bool goesOn = answer == "yes" || answer == "no";
        if (act == "Open" && goesOn) steps.push_back(ModalAnswerer::ChooseFile(other));
        ModalAnswerer answerer(std::move(steps));
        if (act == "Esc")
            QTest::keyClick(CarList(window), Qt::Key_Escape);
        else if (act == "close box")
            window.close();
        else if (act == "Ctrl+Q")
            QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        else
            Click(act == "New" ? NewButton(window) : OpenButton(window));
        QTRY_VERIFY(answerer.AllAnswered());
        QCOMPARE(Describe(seen), Describe(SaveQuestion("cars.dat")));

        // Yes wrote the changes; nothing else touched the file.
        QCOMPARE(LoadDatabaseFile(path).cars.size(), size_t(answer == "yes" ? 3 : 2));
        const bool closes = act == "Esc" || act == "close box" || act == "Ctrl+Q";
        // A refused act leaves everything in place: the window, all three cars and the mark.
        if (!goesOn) {
            QCOMPARE(finished.count(), 0);
            QVERIFY(window.isVisible());
            QCOMPARE(theDatabase.cars.size(), size_t(3));
            QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat* - Ostrivan"));
        } else if (closes) {
            QCOMPARE(finished.count(), 1);
            QVERIFY(!window.isVisible());
        } else {
            QCOMPARE(finished.count(), 0);
            // New leaves no car and Open the one of other.dat; in both cases the caption has lost
            // its mark.
            QCOMPARE(theDatabase.cars.size(), size_t(act == "New" ? 0 : 1));
            QCOMPARE(window.windowTitle(),
                     act == "New" ? QStringLiteral("Untitled - Ostrivan") : "other.dat - Ostrivan");
        }
    }

    void noQuestionWithoutChanges_data()
    {
        QTest::addColumn<QString>("act");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Ctrl+Q") << "Ctrl+Q";
        QTest::newRow("saved first") << "save, then Esc";
    }
    void noQuestionWithoutChanges()
    {
        QFETCH(QString, act);
        MainDialog& window = ShowSavedInventory(folder_->Path("cars.dat"));
        if (act.startsWith("save")) {
            ChangeAYear(window);
            // No steps are planned, because the file already has a name and saving has nothing to
            // ask. The caption is read without waiting, so the save has to be done when the click
            // returns.
            ModalAnswerer none;
            Click(SaveButton(window));
            QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));
        }
        QSignalSpy finished(&window, &QDialog::finished);
        ModalAnswerer none;
        if (act == "close box")
            window.close();
        else if (act == "Ctrl+Q")
            QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        else
            QTest::keyClick(CarList(window), Qt::Key_Escape);
        // Counted at once, without waiting: with nothing to save, the act itself closes the
        // window.
        QCOMPARE(finished.count(), 1);
    }

    // Yes on an inventory without a file runs Save As; cancelling it, or a
    // save that fails, keeps the window and every change.
    void yesThatDoesNotSaveKeepsEverything_data()
    {
        // An empty `path` stands for an inventory without a file, and `how` picks the step after
        // Yes. The row "name" is the one where the save succeeds and the window closes.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("how");
        QTest::newRow("Untitled, Save As cancelled") << ""
                                                     << "cancel";
        QTest::newRow("Untitled, saved under a name") << ""
                                                      << "name";
        QTest::newRow("folder gone: save fails") << "gone/cars.dat"
                                                 << "fails";
    }
    void yesThatDoesNotSaveKeepsEverything()
    {
        QFETCH(QString, path);
        QFETCH(QString, how);
        const QString file = path.isEmpty() ? QString() : folder_->Path(path);
        // Shown without a path and given one afterwards. The folder "gone" is never made, so
        // saving the two cars there up front would fail just as the later save has to.
        MainDialog& window = ShowSavedInventory({});
        SetCurrentFile(window, file);
        ChangeAYear(window);
        QSignalSpy finished(&window, &QDialog::finished);

        SeenMessageBox question;
        SeenMessageBox error;
        SeenFileDialog saveAs;
        std::vector<Step> steps{ModalAnswerer::Press(QMessageBox::Yes, &question)};
        if (how == "cancel") steps.push_back(ModalAnswerer::CancelFileDialog(&saveAs));
        if (how == "name") steps.push_back(ModalAnswerer::ChooseFile(folder_->Path("named.dat"), &saveAs));
        if (how == "fails") steps.push_back(ModalAnswerer::Press(QMessageBox::Ok, &error));
        ModalAnswerer answerer(std::move(steps));
        QTest::keyClick(CarList(window), Qt::Key_Escape);
        QTRY_VERIFY(answerer.AllAnswered());

        QCOMPARE(Describe(question), Describe(SaveQuestion(file.isEmpty() ? "Untitled" : "cars.dat")));
        // The failing row already has a file name and so never reaches Save As, which leaves
        // `saveAs` unfilled.
        if (how != "fails") QCOMPARE(saveAs.initialName, QStringLiteral("Untitled"));
        if (how == "name") {
            QCOMPARE(finished.count(), 1);
            // Read back from the disk: this is the car whose year ChangeAYear took from 1977 to
            // 1980.
            QCOMPARE(LoadDatabaseFile(folder_->Path("named.dat")).cars[2]->year, 1980);
            return;
        }
        if (how == "fails") QVERIFY2(error.text.startsWith("Failed to save database"), qPrintable(error.text));
        // Only the cancelled and the failed save get this far. Yes alone must not close the
        // window; it closes only once the changes are written.
        QCOMPARE(finished.count(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(window.IsModified());
        QCOMPARE(theDatabase.cars.size(), size_t(3));
        QVERIFY(!QFile::exists(folder_->Path("named.dat")));
    }

    void completedOpenClearsTheMarkAndAFailedOneKeepsIt_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("good file") << false;
        QTest::newRow("damaged file") << true;
    }
    void completedOpenClearsTheMarkAndAFailedOneKeepsIt()
    {
        QFETCH(bool, damaged);
        const QString other = folder_->Path("other.dat");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (damaged) {
            file.write("not an inventory");
        } else {
            Database one;
            AddTestCar(one, u"Zaz", u"968", 1980, u"OTHER");
            // Closed before SaveDatabaseFile writes to the same path, so the test does not hold
            // the file open meanwhile.
            file.close();
            SaveDatabaseFile(other, one);
        }
        // Puts the damaged text on disk before the window reads it. In the other case the file is
        // closed already and this does nothing.
        file.close();
        MainDialog& window = ShowSavedInventory(folder_->Path("cars.dat"));
        ChangeAYear(window);

        std::vector<Step> steps{ModalAnswerer::Press(QMessageBox::No), ModalAnswerer::ChooseFile(other)};
        // The damaged file brings one more box, the report of the failure, which is dismissed with
        // OK.
        if (damaged) steps.push_back(ModalAnswerer::Press(QMessageBox::Ok));
        ModalAnswerer answerer(std::move(steps));
        QTest::keyClick(window.windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(answerer.AllAnswered());
        // Answering No gives the changes up only when the other file has loaded. If that fails,
        // the mark stays and the caption still names cars.dat.
        QCOMPARE(window.IsModified(), damaged);
        QCOMPARE(window.windowTitle(), damaged ? QStringLiteral("cars.dat* - Ostrivan") : "other.dat - Ostrivan");
    }
};

QTEST_MAIN(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
