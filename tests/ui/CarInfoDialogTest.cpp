/*
 * Checks the dialog that shows one car and lets the user change its year and plate or delete it.
 * Before each test two cars of one model are put into the global theDatabase, and CarInfoForm
 * opens the dialog on the first. The tests retype fields, press buttons or keys, answer the
 * message boxes and compare the records: OK stores both edits or neither, cancelling stores
 * nothing, and deletion waits for a Yes.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "ui/CarInfoDialog.h"
#include "ui/platform/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Two cars of one model; the first is the one shown.
void AddInventory()
{
    // The door count of 0 is deliberate input: the dialog has to show "0" and not an empty field.
    QCOMPARE(theDatabase.AddModel(u"Lada", u"0", u"Niva"), AddResult::Added);
    CarModel* niva = theDatabase.models[0].get();
    QCOMPARE(theDatabase.AddCar(niva->brand, niva, u"1988", u"SHOWN 1"), AddResult::Added);
    QCOMPARE(theDatabase.AddCar(niva->brand, niva, u"1990", u"OTHER 2"), AddResult::Added);
    // Written straight into the record, past the text that AddCar takes. The tests use -5 as the
    // mark of an unchanged year.
    theDatabase.cars[0]->year = -5;
}

// Looked up anew at each call as whatever car is at index 0. After a deletion that is the other
// car, so the result must not be kept or used as the shown car from then on.
Car& ShownCar() { return *theDatabase.cars[0]; }

// The expected box in full, down to its two buttons, for comparison through Describe.
SeenMessageBox DeleteQuestion()
{
    return {QStringLiteral("Delete car"), QStringLiteral("Are you sure you want to delete this car?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
}

// The dialog on the first car with its controls, opened as the user sees it.
struct CarInfoForm {
    // Bound to the record when the form is constructed, so the inventory must be filled before
    // that.
    CarInfoDialog dialog{ShownCar()};
    QLineEdit* brandEdit = Child<QLineEdit>(dialog, "brandEdit");
    QLineEdit* modelEdit = Child<QLineEdit>(dialog, "modelEdit");
    QLineEdit* yearEdit = Child<QLineEdit>(dialog, "yearEdit");
    QLineEdit* plateEdit = Child<QLineEdit>(dialog, "plateEdit");
    QLineEdit* doorCountEdit = Child<QLineEdit>(dialog, "doorCountEdit");
    QPushButton* okButton = Child<QPushButton>(dialog, "okButton");
    QPushButton* cancelButton = Child<QPushButton>(dialog, "cancelButton");
    QPushButton* deleteButton = Child<QPushButton>(dialog, "deleteButton");

    CarInfoForm() { Open(dialog); }

    // The fields open with the car's values, so the old text is removed before typing. The
    // separate Delete matters when `text` is empty: keyClicks then sends nothing, and the selected
    // text would stay.
    void Retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};
}  // namespace

class CarInfoDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        theDatabase.Clear();
        AddInventory();
    }

    void showsTheCarWithItsModelAndBrand()
    {
        CarInfoForm form;
        QCOMPARE(form.dialog.windowTitle(), QStringLiteral("Car Info"));
        QCOMPARE(form.dialog.minimumSize(), DialogUnits(&form.dialog).ToPixels(241, 122));
        QCOMPARE(form.dialog.maximumSize(), form.dialog.minimumSize());
        QCOMPARE(form.brandEdit->text(), QStringLiteral("Lada"));
        QCOMPARE(form.modelEdit->text(), QStringLiteral("Niva"));
        // A negative year is shown as it is stored, without being blanked or corrected.
        QCOMPARE(form.yearEdit->text(), QStringLiteral("-5"));
        QCOMPARE(form.plateEdit->text(), QStringLiteral("SHOWN 1"));
        QCOMPARE(form.doorCountEdit->text(), QStringLiteral("0"));
        for (const char* name : {"brandEdit", "modelEdit", "doorCountEdit", "engineEdit", "litrageEdit", "powerEdit"})
            QVERIFY2(Child<QLineEdit>(form.dialog, name)->isReadOnly(), name);
        // These three fields show nothing for a car and are read-only like the brand and model.
        for (const char* name : {"engineEdit", "litrageEdit", "powerEdit"})
            QVERIFY2(Child<QLineEdit>(form.dialog, name)->text().isEmpty(), name);
        QVERIFY(!form.yearEdit->isReadOnly());
        QVERIFY(!form.plateEdit->isReadOnly());
        QVERIFY(form.okButton->isDefault());
        QCOMPARE(QApplication::focusWidget(), form.okButton);
        // Read-only fields stay in the tab order, since their text can still be selected; all
        // eleven controls are reached.
        QCOMPARE(TabOrder(),
                 (QStringList{"okButton", "cancelButton", "deleteButton", "brandEdit", "modelEdit", "yearEdit",
                              "plateEdit", "doorCountEdit", "engineEdit", "litrageEdit", "powerEdit"}));
    }

    // Read-only fields show the dialog's face behind their text, as the
    // platform draws them, and their text can still be selected and copied.
    void readOnlyFieldsLookReadOnlyAndStaySelectable()
    {
        CarInfoForm form;
        // The dialog is drawn into an image, so the colours compared below are those that appear
        // and not just palette entries.
        const QImage picture = form.dialog.grab().toImage();
        const auto background = [&](QLineEdit* edit) {
            // Pulls the right and bottom edges in by four pixels to get inside the frame. A field
            // 100 wide and 20 high at (10, 10) ends at (109, 29) and is sampled at (105, 25).
            const QRect inside = edit->geometry().adjusted(0, 0, -4, -4);
            return picture.pixelColor(inside.bottomRight());  // past the text
        };
        const QColor face = form.dialog.palette().color(QPalette::Window);
        for (const char* name : {"brandEdit", "modelEdit", "doorCountEdit", "engineEdit", "litrageEdit", "powerEdit"})
            QVERIFY2(background(Child<QLineEdit>(form.dialog, name)) == face, name);
        // The counterpart to the loop above: without it, a dialog that drew all its fields in the
        // face colour would pass.
        QVERIFY(background(form.yearEdit) != face);
        QVERIFY(background(form.plateEdit) != face);

        form.brandEdit->setFocus();
        // Ctrl+A selects the whole text. In an editable field the "x" typed next would replace it,
        // so the unchanged "Lada" shows that the field is read-only.
        QTest::keyClick(form.brandEdit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form.brandEdit->selectedText(), QStringLiteral("Lada"));
        QTest::keyClicks(form.brandEdit, "x");
        QCOMPARE(form.brandEdit->text(), QStringLiteral("Lada"));
    }

    void okStoresTheEdits_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("storedYear");
        QTest::addColumn<QString>("storedPlate");
        // Saving the car with its own plate is accepted, so the check for duplicates does not
        // count the car being edited.
        QTest::newRow("nothing changed") << "-5"
                                         << "SHOWN 1" << -5 << "SHOWN 1";
        QTest::newRow("year only") << "2001"
                                   << "SHOWN 1" << 2001 << "SHOWN 1";
        // Both values lose their surrounding blanks: " 1999 " is stored as 1999 and " NEW 3 " as
        // "NEW 3".
        QTest::newRow("plate and year") << " 1999 "
                                        << " NEW 3 " << 1999 << "NEW 3";
        // Text that is no number is not refused; the year is stored as 0.
        QTest::newRow("year not a number") << "abc"
                                           << "SHOWN 1" << 0 << "SHOWN 1";
    }

    void okStoresTheEdits()
    {
        QFETCH(QString, year);
        QFETCH(QString, plate);
        QFETCH(int, storedYear);
        QFETCH(QString, storedPlate);
        CarInfoForm form;
        form.Retype(form.yearEdit, year);
        form.Retype(form.plateEdit, plate);
        // Shows that the field took the text as typed, letters and blanks included, so the stored
        // year is the result of OK and not of a filter on the keys.
        QCOMPARE(form.yearEdit->text(), year);
        QTest::mouseClick(form.okButton, Qt::LeftButton);

        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!form.dialog.isVisible());
        QCOMPARE(ShownCar().year, storedYear);
        QCOMPARE(ShownCar().plate, storedPlate.toStdU16String());
    }

    void refusalKeepsTheCarAndTheEdits_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("message");
        const QString missing = "Please fill in all required fields";
        const QString taken = "A car with this plate number already exists";
        QTest::newRow("no plate") << "2001"
                                  << "" << missing;
        QTest::newRow("blank plate") << "2001"
                                     << "   " << missing;
        QTest::newRow("blank year") << "  "
                                    << "NEW 3" << missing;
        QTest::newRow("plate of the other car") << "2001"
                                                << "OTHER 2" << taken;
        // Two faults at once, and the message is about the plate: the duplicate is reported ahead
        // of the missing year.
        QTest::newRow("plate of the other car, no year") << ""
                                                         << "OTHER 2" << taken;
    }

    void refusalKeepsTheCarAndTheEdits()
    {
        QFETCH(QString, year);
        QFETCH(QString, plate);
        QFETCH(QString, message);
        CarInfoForm form;
        form.Retype(form.yearEdit, year);
        form.Retype(form.plateEdit, plate);

        const SeenMessageBox seen = ClickAndAnswer(form.okButton, QMessageBox::Ok);

        QCOMPARE(Describe(seen), Describe(ErrorBox(message)));
        QVERIFY(form.dialog.isVisible());
        // Neither value may be stored alone: in the row with 2001 and "OTHER 2" the year is valid,
        // but it must stay -5 because the plate is refused.
        QCOMPARE(ShownCar().year, -5);
        QCOMPARE(ShownCar().plate, u"SHOWN 1");
        QCOMPARE(form.yearEdit->text(), year);
        QCOMPARE(form.plateEdit->text(), plate);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the car") << false;
        QTest::newRow("Yes removes it") << true;
    }

    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        CarInfoForm form;
        // An edit not yet stored, to show that answering No keeps it in the field.
        form.Retype(form.plateEdit, "TYPED 9");

        const SeenMessageBox seen = ClickAndAnswer(form.deleteButton, yes ? QMessageBox::Yes : QMessageBox::No);

        QCOMPARE(Describe(seen), Describe(DeleteQuestion()));
        QCOMPARE(form.dialog.isVisible(), !yes);
        // After No the dialog is still open, and Rejected is merely the value that QDialog's
        // result has until it is closed. Yes closes it as accepted.
        QCOMPARE(form.dialog.result(), yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(theDatabase.cars.size(), size_t(yes ? 1 : 2));
        // The model keeps its own list of cars, and the deleted car has to leave both lists.
        QCOMPARE(theDatabase.models[0]->cars.size(), size_t(yes ? 1 : 2));
        // With the shown car gone, the other one moves up to index 0.
        QCOMPARE(theDatabase.cars[0]->plate, yes ? u"OTHER 2" : u"SHOWN 1");
        if (!yes) QCOMPARE(form.plateEdit->text(), QStringLiteral("TYPED 9"));
    }

    void enterInAnEditActsAsOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("year") << "yearEdit";
        QTest::newRow("plate") << "plateEdit";
        // Fields that cannot be edited pass Enter on to OK as well, and the year typed elsewhere
        // is stored.
        QTest::newRow("read-only brand") << "brandEdit";
        QTest::newRow("read-only engine") << "engineEdit";
    }

    void enterInAnEditActsAsOk()
    {
        QFETCH(QString, field);
        CarInfoForm form;
        form.Retype(form.yearEdit, "2002");
        PressKeyIn(Child<QWidget>(form.dialog, field.toLatin1().constData()), Qt::Key_Return);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(ShownCar().year, 2002);
    }

    void enterOnTheFocusedDeleteAsksToDelete()
    {
        CarInfoForm form;
        SeenMessageBox seen;
        // Set up before the key press, because the question opens during that press and has to be
        // answered before it returns.
        ModalAnswerer answerer({ModalAnswerer::Press(QMessageBox::No, &seen)});
        // OK is the default button, but Enter on the focused Delete button must press Delete. Had
        // OK acted, the dialog would have closed without a question.
        PressKeyIn(form.deleteButton, Qt::Key_Return);
        QCOMPARE(Describe(seen), Describe(DeleteQuestion()));
        QVERIFY(form.dialog.isVisible());
    }

    void cancellingChangesNothing_data() { AddCancelWays(); }

    void cancellingChangesNothing()
    {
        QFETCH(int, way);
        CarInfoForm form;
        // Both edits are valid, so OK would have stored them; the old values below therefore come
        // from the cancelling.
        form.Retype(form.yearEdit, "2002");
        form.Retype(form.plateEdit, "NEW 3");
        CancelTheWay(way, form.dialog, form.cancelButton, form.yearEdit);
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!form.dialog.isVisible());
        QCOMPARE(ShownCar().year, -5);
        QCOMPARE(ShownCar().plate, u"SHOWN 1");
    }
};

// Provides main with the QApplication the dialogs need; the moc output included after it belongs
// to the class defined above.
QTEST_MAIN(CarInfoDialogTest)
#include "CarInfoDialogTest.moc"
