/*
 * Checks the dialog that adds a car by working it with simulated keys and clicks, then reading
 * back its controls and theDatabase, the global inventory that dialog and tests share. The
 * inventory is rebuilt before each test, and what a test needs beyond that has to be in place
 * before it constructs an AddCarForm, which opens the dialog at once. Slots with a _data partner
 * run once for each row of its table.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "ui/AddCarDialog.h"
#include "ui/platform/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <limits>

namespace {
// The brand is created with its first model and reused afterwards, so three calls with "Volvo"
// give one brand with three models. The door count is passed as text, as a field would deliver it.
void AddModel(const char16_t* brand, const char16_t* name)
{
    QCOMPARE(theDatabase.AddModel(brand, u"4", name), AddResult::Added);
}

// Brands and models created out of sorted order; "Empty" has no model.
void AddInventory()
{
    AddModel(u"Volvo", u"940");
    AddModel(u"audi", u"A4");
    AddModel(u"Volvo", u"240");
    AddModel(u"BMW", u"E30");
    AddModel(u"Volvo", u"740");
    // The add is refused for its missing fields, yet the brand stays behind; that is how the
    // inventory gets a brand without models.
    QCOMPARE(theDatabase.AddModel(u"Empty", u"", u""), AddResult::MissingField);
    // Index 2 is the third model added: Volvo 940, audi A4, Volvo 240. Its car is the only one in
    // the inventory, so the tests expect a size of 1 after a refusal and 2 after an add.
    CarModel* volvo240 = theDatabase.models[2].get();
    QCOMPARE(theDatabase.AddCar(volvo240->brand, volvo240, u"1990", u"TAKEN 1"), AddResult::Added);
}

// The dialog with its controls, opened as the user sees it.
struct AddCarForm {
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // pointers below are looked up in the dialog.
    AddCarDialog dialog;
    QComboBox* brandCombo = Child<QComboBox>(dialog, "brandCombo");
    QComboBox* modelCombo = Child<QComboBox>(dialog, "modelCombo");
    QLineEdit* yearEdit = Child<QLineEdit>(dialog, "yearEdit");
    QLineEdit* plateEdit = Child<QLineEdit>(dialog, "plateEdit");
    QPushButton* okButton = Child<QPushButton>(dialog, "okButton");
    QPushButton* cancelButton = Child<QPushButton>(dialog, "cancelButton");

    AddCarForm() { Open(dialog); }

    // The brand goes first because picking it fills the model list. An empty string leaves that
    // list untouched, so Pick("", "") does nothing.
    void Pick(const QString& brand, const QString& model)
    {
        if (!brand.isEmpty()) PickItem(brandCombo, brand);
        if (!model.isEmpty()) PickItem(modelCombo, model);
    }
};

// Every item shows the name of the record it carries.
template <class Record>
void VerifyItemsCarryTheirRecords(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        // A QVariant that holds another pointer type converts to null here, so the null check also
        // catches items that carry the wrong kind of record.
        auto* record = combo->itemData(i).value<Record*>();
        QVERIFY(record != nullptr);
        QCOMPARE(QString::fromStdU16String(record->name), combo->itemText(i));
    }
}
}  // namespace

class AddCarDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test and each data row, so cars added by one row cannot reach the next
        // through the global inventory.
        theDatabase.Clear();
        AddInventory();
    }

    void opensWithSortedBrandsAndNoModelList()
    {
        AddCarForm form;
        QCOMPARE(form.dialog.windowTitle(), QStringLiteral("Add car"));
        QCOMPARE(form.dialog.minimumSize(), DialogUnits(&form.dialog).ToPixels(125, 100));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(form.dialog.maximumSize(), form.dialog.minimumSize());
        QVERIFY(!form.brandCombo->isEditable());
        QVERIFY(!form.modelCombo->isEditable());
        QCOMPARE(ItemTexts(form.brandCombo), (QStringList{"audi", "BMW", "Empty", "Volvo"}));
        VerifyItemsCarryTheirRecords<Brand>(form.brandCombo);
        // No brand is preselected, and so there is no model to offer yet: the model list is
        // disabled as well as empty.
        QCOMPARE(form.brandCombo->currentIndex(), -1);
        QVERIFY(!form.modelCombo->isEnabled());
        QCOMPARE(form.modelCombo->count(), 0);
        QCOMPARE(form.yearEdit->text(), QString());
        QCOMPARE(form.plateEdit->text(), QString());
        QVERIFY(form.okButton->isDefault());
        QCOMPARE(QApplication::focusWidget(), form.okButton);
        // The model list is absent because a disabled control takes no focus; the other controls
        // follow the two buttons.
        QCOMPARE(TabOrder(), (QStringList{"okButton", "cancelButton", "brandCombo", "yearEdit", "plateEdit"}));
    }

    // Names sort as a user of the locale expects; names the locale holds
    // equal but for case keep a fixed order, capitals first.
    void brandsSortAsTheLocaleDoes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QStringList>("listed");
        // By code points Š (U+0160) would come after Z (U+005A) and put Škoda last.
        QTest::newRow("accented capital among plain ones")
            << "en_GB" << QStringList{"Zaz", "Škoda", "Lada"} << QStringList{"Lada", "Škoda", "Zaz"};
        // The letters are compared first: "ella" comes before "elle", so Ëlla precedes Elle, and
        // the accent decides only between Ella and Ëlla.
        QTest::newRow("accent counts after the letters")
            << "en_GB" << QStringList{"Elle", "Ëlla", "Ella"} << QStringList{"Ella", "Ëlla", "Elle"};
        // Brand names that differ in case are separate brands, so all three spellings are listed,
        // and each comes before BMW although capitals have lower code points than small letters.
        QTest::newRow("case only: capitals first, any creation order")
            << "en_GB" << QStringList{"audi", "BMW", "Audi", "AUDI"} << QStringList{"AUDI", "Audi", "audi", "BMW"};
        // Czech treats "ch" as a letter of its own after "h", which puts Chevrolet behind both
        // Citroën and Honda.
        QTest::newRow("Czech: ch after h")
            << "cs_CZ" << QStringList{"Chevrolet", "Citroën", "Honda"} << QStringList{"Citroën", "Honda", "Chevrolet"};
        QTest::newRow("C locale: the common order, not code points")
            << "C" << QStringList{"Zaz", "audi", "Škoda"} << QStringList{"audi", "Škoda", "Zaz"};
    }
    void brandsSortAsTheLocaleDoes()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, created);
        QFETCH(QStringList, listed);
        // A default-constructed QLocale takes the default in force at this moment, so it must be
        // made before setDefault changes it.
        const QLocale standard;
        QLocale::setDefault(QLocale(locale));
        // A failing QCOMPARE returns from the test at once; the guard restores the locale on that
        // path too, so later tests are not run under the row's locale.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(standard); });
        // Drops the brands that init added, leaving just those of the row in the list.
        theDatabase.Clear();
        // The model name "M" is a filler, needed because an add without a name is refused. The
        // temporary string behind c_str() lives until the call has ended.
        for (const QString& brand : created) AddModel(brand.toStdU16String().c_str(), u"M");
        AddCarForm form;
        QCOMPARE(ItemTexts(form.brandCombo), listed);
        VerifyItemsCarryTheirRecords<Brand>(form.brandCombo);
    }

    void pickingABrandListsItsModels()
    {
        AddCarForm form;
        form.Pick("Volvo", "");
        QVERIFY(form.modelCombo->isEnabled());
        QCOMPARE(ItemTexts(form.modelCombo), (QStringList{"240", "740", "940"}));
        VerifyItemsCarryTheirRecords<CarModel>(form.modelCombo);
        for (int i = 0; i < form.modelCombo->count(); ++i)
            QCOMPARE(form.modelCombo->itemData(i).value<CarModel*>()->brand->name, u"Volvo");
        QCOMPARE(form.modelCombo->currentIndex(), -1);

        // A model is picked before the brand changes, to show that the selection is dropped with
        // the old list and not carried over to E30.
        PickItem(form.modelCombo, 1);
        form.Pick("BMW", "");
        QCOMPARE(ItemTexts(form.modelCombo), QStringList{"E30"});
        QCOMPARE(form.modelCombo->currentIndex(), -1);

        form.Pick("Empty", "");
        // A brand without models still enables the list, which is then empty; only the lack of a
        // brand disables it.
        QVERIFY(form.modelCombo->isEnabled());
        QCOMPARE(form.modelCombo->count(), 0);
    }

    void addsTheCarOfThePickedModel()
    {
        AddCarForm form;
        form.Pick("Volvo", "740");
        QTest::keyClicks(form.yearEdit, "1987");
        // The blanks around the plate are typed on purpose: the stored plate is "AB 123", with the
        // inner blank kept.
        QTest::keyClicks(form.plateEdit, " AB 123 ");
        QTest::mouseClick(form.okButton, Qt::LeftButton);

        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!form.dialog.isVisible());
        QCOMPARE(theDatabase.cars.size(), size_t(2));
        // New cars are appended, so the last one is the car just added.
        const Car& car = *theDatabase.cars.back();
        QCOMPARE(car.model->name, u"740");
        QCOMPARE(car.model->brand->name, u"Volvo");
        QCOMPARE(car.year, 1987);
        QCOMPARE(car.plate, u"AB 123");
    }

    // A file can leave the car counter at its limit: the add is refused
    // with the reason, and the dialog stays for the user to cancel.
    void exhaustedCarIdsAreReported()
    {
        // With the counter at 2147483647, the largest int32_t, the next add finds no id left even
        // though all the fields are valid.
        theDatabase.nextCarId = std::numeric_limits<int32_t>::max();
        AddCarForm form;
        form.Pick("Volvo", "740");
        QTest::keyClicks(form.yearEdit, "1987");
        QTest::keyClicks(form.plateEdit, "AB 123");

        const SeenMessageBox seen = ClickAndAnswer(form.okButton, QMessageBox::Ok);

        QCOMPARE(seen.caption, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY2(seen.text.contains("All car ids up to 2147483647 have been handed out"), qPrintable(seen.text));
        QVERIFY(form.dialog.isVisible());
        QCOMPARE(theDatabase.cars.size(), size_t(1));
    }

    void yearTakesOnlyDigitsAsTyped()
    {
        AddCarForm form;
        // Of the eight keys typed, '-', 'a', the blank and '.' are dropped and 1, 9, 8 and 4
        // remain. The plate field below takes the same keys unchanged.
        QTest::keyClicks(form.yearEdit, "-19a8 4.");
        QCOMPARE(form.yearEdit->text(), QStringLiteral("1984"));
        QTest::keyClicks(form.plateEdit, "-19a8 4.");
        QCOMPARE(form.plateEdit->text(), QStringLiteral("-19a8 4."));
    }

    void refusalKeepsTheDialogAsItWas_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("message");
        const QString missing = "Please fill in all required fields";
        // An empty brand or model in a row means that Pick leaves that list alone.
        QTest::newRow("nothing picked") << ""
                                        << ""
                                        << "2001"
                                        << "NEW 1" << missing;
        QTest::newRow("no model picked") << "Volvo"
                                         << ""
                                         << "2001"
                                         << "NEW 1" << missing;
        QTest::newRow("brand without models") << "Empty"
                                              << ""
                                              << "2001"
                                              << "NEW 1" << missing;
        QTest::newRow("no year") << "Volvo"
                                 << "240"
                                 << ""
                                 << "NEW 1" << missing;
        QTest::newRow("blank plate") << "Volvo"
                                     << "240"
                                     << "2001"
                                     << "   " << missing;
        // The plate belongs to a Volvo and is refused for a BMW, so plates are unique across the
        // whole inventory, not within a model.
        QTest::newRow("plate of another car") << "BMW"
                                              << "E30"
                                              << "2001"
                                              << "TAKEN 1"
                                              << "A car with this plate number already exists";
    }

    void refusalKeepsTheDialogAsItWas()
    {
        QFETCH(QString, brand);
        QFETCH(QString, model);
        QFETCH(QString, year);
        QFETCH(QString, plate);
        QFETCH(QString, message);
        AddCarForm form;
        form.Pick(brand, model);
        QTest::keyClicks(form.yearEdit, year);
        QTest::keyClicks(form.plateEdit, plate);
        // Taken before the click, so the comparison below shows that the refusal did not refill or
        // clear the model list.
        const QStringList models = ItemTexts(form.modelCombo);

        const SeenMessageBox seen = ClickAndAnswer(form.okButton, QMessageBox::Ok);

        QCOMPARE(Describe(seen), Describe(ErrorBox(message)));
        QVERIFY(form.dialog.isVisible());
        QCOMPARE(theDatabase.cars.size(), size_t(1));
        // An unpicked list has an empty current text, so the same comparison serves rows with and
        // without a brand.
        QCOMPARE(form.brandCombo->currentText(), brand);
        QCOMPARE(form.modelCombo->currentText(), model);
        QCOMPARE(ItemTexts(form.modelCombo), models);
        QCOMPARE(form.modelCombo->isEnabled(), !brand.isEmpty());
        QCOMPARE(form.yearEdit->text(), year);
        QCOMPARE(form.plateEdit->text(), plate);
    }

    void enterInAFieldActsAsOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("brand list") << "brandCombo";
        QTest::newRow("model list") << "modelCombo";
        QTest::newRow("year") << "yearEdit";
        QTest::newRow("plate") << "plateEdit";
    }

    void enterInAFieldActsAsOk()
    {
        QFETCH(QString, field);
        AddCarForm form;
        form.Pick("audi", "A4");
        QTest::keyClicks(form.yearEdit, "1995");
        QTest::keyClicks(form.plateEdit, "NEW 1");
        // Looked up as a QWidget because the rows name both combo boxes and line edits.
        PressKeyIn(Child<QWidget>(form.dialog, field.toLatin1().constData()), Qt::Key_Return);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(theDatabase.cars.back()->plate, u"NEW 1");
    }

    // Supplies the rows for the `way` column that the test below fetches.
    void cancellingAddsNothing_data() { AddCancelWays(); }

    void cancellingAddsNothing()
    {
        QFETCH(int, way);
        AddCarForm form;
        form.Pick("audi", "A4");
        QTest::keyClicks(form.yearEdit, "1995");
        QTest::keyClicks(form.plateEdit, "NEW 1");
        CancelTheWay(way, form.dialog, form.cancelButton, form.plateEdit);
        // QDialog's result is 0, the value of Rejected, before it is closed at all, so the
        // visibility check is what shows that the dialog has gone.
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!form.dialog.isVisible());
        QCOMPARE(theDatabase.cars.size(), size_t(1));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AddCarDialogTest)
#include "AddCarDialogTest.moc"
