/*
 * Checks the dialog that adds a car model, whose brand can be picked from a list or typed as a new
 * name. The tests fill the global theDatabase first, open the dialog through AddModelForm, enter
 * text with simulated keys and then look at the dialog's result and the records. A point that runs
 * through them is that the brand and the model are created separately: an attempt refused for its
 * model can leave its brand in the inventory.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "ui/AddCarModelDialog.h"
#include "ui/platform/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Compares exactly, case included, so "bmw" does not find "BMW". Gives null when there is no such
// brand; the record stays owned by theDatabase.
Brand* FindBrand(const QString& name)
{
    for (const auto& brand : theDatabase.brands)
        if (brand->name == name.toStdU16String()) return brand.get();
    return nullptr;
}

void AddModel(const char* brand, const char* name)
{
    // The names pass from UTF-8 through QString to UTF-16, the form in which the inventory takes
    // them. A refused add fails the running test.
    QCOMPARE(
        theDatabase.AddModel(QString::fromUtf8(brand).toStdU16String(), u"4", QString::fromUtf8(name).toStdU16String()),
        AddResult::Added);
}

// The dialog with its controls, opened as the user sees it.
struct AddModelForm {
    AddCarModelDialog dialog;
    QComboBox* brandCombo = Child<QComboBox>(dialog, "brandCombo");
    QLineEdit* nameEdit = Child<QLineEdit>(dialog, "nameEdit");
    QLineEdit* doorCountEdit = Child<QLineEdit>(dialog, "doorCountEdit");
    QPushButton* okButton = Child<QPushButton>(dialog, "okButton");
    QPushButton* cancelButton = Child<QPushButton>(dialog, "cancelButton");

    AddModelForm() { Open(dialog); }

    void Type(const QString& brand, const QString& name, const QString& doors)
    {
        // The keys go to the line edit inside the editable combo box. An empty string types
        // nothing, so a brand picked beforehand stays in the field.
        QTest::keyClicks(brandCombo->lineEdit(), brand);
        QTest::keyClicks(nameEdit, name);
        QTest::keyClicks(doorCountEdit, doors);
    }
};
}  // namespace

class AddCarModelDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Unlike a car, a model needs no earlier records, so the tests start from an empty inventory
    // and add what they need.
    void init() { theDatabase.Clear(); }

    void opensWithSortedBrandsAndEmptyFields()
    {
        AddModel("Volvo", "240");
        AddModel("audi", "80");
        AddModel("BMW", "E30");
        AddModel("Alfa Romeo", "75");
        AddModelForm form;

        QCOMPARE(form.dialog.windowTitle(), QStringLiteral("Add car model"));
        QCOMPARE(form.dialog.minimumSize(), DialogUnits(&form.dialog).ToPixels(124, 100));
        QCOMPARE(form.dialog.maximumSize(), form.dialog.minimumSize());
        // The brands were added in another order, and "audi" stands between Alfa Romeo and BMW,
        // which a plain code point order would not do.
        QCOMPARE(ItemTexts(form.brandCombo), (QStringList{"Alfa Romeo", "audi", "BMW", "Volvo"}));
        // Index -1 together with an empty text: the field suggests no brand, so an untouched one
        // counts as missing.
        QCOMPARE(form.brandCombo->currentIndex(), -1);
        QVERIFY(form.brandCombo->isEditable());
        QCOMPARE(form.brandCombo->currentText(), QString());
        QCOMPARE(form.nameEdit->text(), QString());
        QCOMPARE(form.doorCountEdit->text(), QString());
        QVERIFY(form.okButton->isDefault());
        QCOMPARE(QApplication::focusWidget(), form.okButton);
        QCOMPARE(TabOrder(), (QStringList{"okButton", "cancelButton", "brandCombo", "nameEdit", "doorCountEdit"}));
    }

    void typedBrandIsCreatedWithItsModel()
    {
        AddModelForm form;
        QCOMPARE(form.brandCombo->count(), 0);
        form.Type("Lada", "Niva", "3");
        QTest::mouseClick(form.okButton, Qt::LeftButton);

        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!form.dialog.isVisible());
        Brand* lada = FindBrand("Lada");
        QVERIFY(lada != nullptr);
        QCOMPARE(lada->models.size(), size_t(1));
        QCOMPARE(lada->models[0]->name, u"Niva");
        // The typed "3" is stored as a number.
        QCOMPARE(lada->models[0]->doorCount, 3);
    }

    void brandIsNamedByTheFieldText_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("brand");
        // The total after the add, counting the two brands the test creates first: 2 means that an
        // existing brand was used, 3 that a new one was made.
        QTest::addColumn<int>("brandCount");
        QTest::newRow("picked from the list") << true << QString() << "BMW" << 2;
        QTest::newRow("typed exactly") << false << "BMW"
                                       << "BMW" << 2;
        // Guards against the case-insensitive matching that an editable combo box's completer does
        // by default, which could turn "bmw" into the listed "BMW".
        QTest::newRow("typed in other case is another brand") << false << "bmw"
                                                              << "bmw" << 3;
        // With inline completion "BM" would grow to "BMW", and the model would land under the
        // wrong brand.
        QTest::newRow("typed start of a name is no completion") << false << "BM"
                                                                << "BM" << 3;
    }

    void brandIsNamedByTheFieldText()
    {
        QFETCH(bool, pick);
        QFETCH(QString, typed);
        QFETCH(QString, brand);
        QFETCH(int, brandCount);
        AddModel("Volvo", "240");
        AddModel("BMW", "E30");
        AddModelForm form;
        // The list is sorted, so index 0 is BMW although Volvo was created first.
        if (pick) PickItem(form.brandCombo, 0);
        form.Type(typed, "E36", "4");
        // Enter in the brand field, as a user ends typing.
        PressKeyIn(form.brandCombo, Qt::Key_Return);

        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(theDatabase.brands.size(), size_t(brandCount));
        Brand* named = FindBrand(brand);
        QVERIFY(named != nullptr);
        // Models are appended to their brand: for BMW the new E36 follows E30, and for a new brand
        // it is the only one.
        QCOMPARE(named->models.back()->name, u"E36");
    }

    void refusalKeepsTheDialogAsItWas_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("doors");
        QTest::addColumn<QString>("message");
        const QString missing = "Please fill in all required fields";
        QTest::newRow("no brand") << ""
                                  << "Niva"
                                  << "3" << missing;
        // Two blanks are refused like an empty field, so the text is judged without its
        // surrounding blanks.
        QTest::newRow("blank brand") << "  "
                                     << "Niva"
                                     << "3" << missing;
        QTest::newRow("no name") << "Lada"
                                 << ""
                                 << "3" << missing;
        QTest::newRow("blank name") << "Lada"
                                    << "   "
                                    << "3" << missing;
        QTest::newRow("no door count") << "Lada"
                                       << "Niva"
                                       << "" << missing;
        // All the fields are filled in here; the refusal comes from BMW already having an E30.
        QTest::newRow("name the brand has") << "BMW"
                                            << "E30"
                                            << "2"
                                            << "A model with this name already exists";
    }

    void refusalKeepsTheDialogAsItWas()
    {
        QFETCH(QString, brand);
        QFETCH(QString, name);
        QFETCH(QString, doors);
        QFETCH(QString, message);
        AddModel("BMW", "E30");
        // Models are counted and not brands, because a refused attempt may still create its brand.
        const size_t modelsBefore = theDatabase.models.size();
        AddModelForm form;
        form.Type(brand, name, doors);

        const SeenMessageBox seen = ClickAndAnswer(form.okButton, QMessageBox::Ok);

        QCOMPARE(Describe(seen), Describe(ErrorBox(message)));
        QVERIFY(form.dialog.isVisible());
        QCOMPARE(theDatabase.models.size(), modelsBefore);
        QCOMPARE(form.brandCombo->currentText(), brand);
        QCOMPARE(form.nameEdit->text(), name);
        QCOMPARE(form.doorCountEdit->text(), doors);
        // The typed brand must not appear in the list, whether or not the attempt created it.
        QCOMPARE(ItemTexts(form.brandCombo), QStringList{"BMW"});
    }

    void sameModelNameUnderAnotherBrandIsAccepted()
    {
        // Model names are unique within a brand only: BMW has an E30, and Lada may have one too.
        AddModel("BMW", "E30");
        AddModelForm form;
        form.Type("Lada", "E30", "4");
        QTest::mouseClick(form.okButton, Qt::LeftButton);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(FindBrand("Lada")->models.size(), size_t(1));
    }

    void brandCreatedByARefusedAttemptIsFoundAgain()
    {
        AddModelForm form;
        // Brand and name are filled in but the door count is missing, so the add gets as far as
        // the brand before it is refused.
        form.Type("Lada", "Niva", "");
        SeenMessageBox seen;
        {
            // Has to exist before the key press, because the message box opens during that press
            // and must be answered for the call to return. The block ends the answerer before the
            // dialog is used again.
            ModalAnswerer answerer({ModalAnswerer::Press(QMessageBox::Ok, &seen)});
            PressKeyIn(form.brandCombo, Qt::Key_Return);
        }
        QCOMPARE(Describe(seen), Describe(ErrorBox("Please fill in all required fields")));
        // The refused attempt has left one brand, Lada, without a model.
        QCOMPARE(theDatabase.brands.size(), size_t(1));
        // Neither Enter nor the refusal puts the typed brand into the list.
        QCOMPARE(form.brandCombo->count(), 0);
        QCOMPARE(form.brandCombo->currentText(), QStringLiteral("Lada"));

        // The brand and name are still in their fields, so the door count is all the second
        // attempt needs.
        QTest::keyClicks(form.doorCountEdit, "3");
        QTest::mouseClick(form.okButton, Qt::LeftButton);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        // Still one brand: the second attempt found the Lada of the first and gave it the model,
        // where a second Lada would have made this 2.
        QCOMPARE(theDatabase.brands.size(), size_t(1));
        QCOMPARE(theDatabase.brands[0]->models.size(), size_t(1));
    }

    void enterInAFieldActsAsOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("brand") << "brandCombo";
        QTest::newRow("name") << "nameEdit";
        QTest::newRow("door count") << "doorCountEdit";
    }

    void enterInAFieldActsAsOk()
    {
        QFETCH(QString, field);
        AddModelForm form;
        form.Type("Lada", "Niva", "3");
        // The brand row names a combo box and the others line edits, hence the lookup as QWidget.
        PressKeyIn(Child<QWidget>(form.dialog, field.toLatin1().constData()), Qt::Key_Return);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(theDatabase.models.size(), size_t(1));
    }

    void cancellingAddsNothing_data() { AddCancelWays(); }

    void cancellingAddsNothing()
    {
        QFETCH(int, way);
        AddModelForm form;
        form.Type("Lada", "Niva", "3");
        CancelTheWay(way, form.dialog, form.cancelButton, form.nameEdit);
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!form.dialog.isVisible());
        // Stricter than counting models: cancelling must not leave even the typed brand behind, as
        // a refused OK does.
        QVERIFY(theDatabase.brands.empty());
    }
};

// The slots need a QApplication, which this macro's main function creates. The generated moc code
// must follow the class, since it refers to its definition.
QTEST_MAIN(AddCarModelDialogTest)
#include "AddCarModelDialogTest.moc"
