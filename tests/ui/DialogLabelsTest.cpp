/*
 * Checks in three dialogs that a label and its field belong together: the label's buddy is the
 * field, the field's accessible name is the label without its colon, and Alt with the label's
 * letter moves the focus there. Each table row builds a dialog from its kind, shows it, and looks
 * the field up by object name. The details dialog needs a car of the global theDatabase, which
 * init() refills first.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestInventory.h"
#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {
// A kind other than the two named ones gives the details dialog, so a misspelt kind would quietly
// test that one. That dialog is given the first car, so theDatabase must not be empty when this
// runs.
std::unique_ptr<QDialog> MakeDialog(const QString& kind)
{
    if (kind == "add car") return std::make_unique<AddCarDialog>();
    if (kind == "add model") return std::make_unique<AddCarModelDialog>();
    return std::make_unique<CarInfoDialog>(*theDatabase.cars.front());
}

// The widget named as the field: an editable combo box hands the focus to
// its line edit.
QString FocusedField()
{
    QWidget* focus = QApplication::focusWidget();
    // Without any focus the empty name matches no field of the table, so the comparison fails with
    // a message instead of following a null pointer.
    if (focus == nullptr) return {};
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget())) return combo->objectName();
    return focus->objectName();
}
}  // namespace

class DialogLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // QTest calls init() before each data row, so no row sees what another left in the global
        // inventory.
        theDatabase.Clear();
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"V 240");
    }

    void mnemonicsMoveToTheirFieldsWhichCarryTheLabelsName_data()
    {
        QTest::addColumn<QString>("kind");
        // The text has no ampersand but keeps its colon; the test relies on both.
        QTest::addColumn<QString>("label");  // as the user reads it
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("add car: Brand") << "add car"
                                        << "Brand:" << int(Qt::Key_B) << "brandCombo";
        QTest::newRow("add car: Model") << "add car"
                                        << "Model:" << int(Qt::Key_M) << "modelCombo";
        QTest::newRow("add car: Prod. year") << "add car"
                                             << "Prod. year:" << int(Qt::Key_Y) << "yearEdit";
        QTest::newRow("add car: Plate no.") << "add car"
                                            << "Plate no.:" << int(Qt::Key_P) << "plateEdit";
        QTest::newRow("add model: Brand") << "add model"
                                          << "Brand:" << int(Qt::Key_B) << "brandCombo";
        QTest::newRow("add model: Name") << "add model"
                                         << "Name:" << int(Qt::Key_N) << "nameEdit";
        QTest::newRow("add model: Door count") << "add model"
                                               << "Door count:" << int(Qt::Key_D) << "doorCountEdit";
        QTest::newRow("details: Brand") << "details"
                                        << "Brand:" << int(Qt::Key_B) << "brandEdit";
        QTest::newRow("details: Model") << "details"
                                        << "Model:" << int(Qt::Key_M) << "modelEdit";
        QTest::newRow("details: Prod. year") << "details"
                                             << "Prod. year:" << int(Qt::Key_Y) << "yearEdit";
        QTest::newRow("details: Plate no.") << "details"
                                            << "Plate no.:" << int(Qt::Key_P) << "plateEdit";
        QTest::newRow("details: Door count") << "details"
                                             << "Door count:" << int(Qt::Key_D) << "doorCountEdit";
        QTest::newRow("details: Engine") << "details"
                                         << "Engine:" << int(Qt::Key_E) << "engineEdit";
        QTest::newRow("details: Litrage") << "details"
                                          << "Litrage:" << int(Qt::Key_L) << "litrageEdit";
        // The letter need not be the first: Power answers to W because P belongs to Plate no. in
        // the same dialog.
        QTest::newRow("details: Power") << "details"
                                        << "Power:" << int(Qt::Key_W) << "powerEdit";
    }
    void mnemonicsMoveToTheirFieldsWhichCarryTheLabelsName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(int, key);
        QFETCH(QString, field);
        std::unique_ptr<QDialog> dialog = MakeDialog(kind);
        if (kind == "add car") PickItem(Child<QComboBox>(*dialog, "brandCombo"), 0);  // enables the models
        Open(*dialog);

        QLabel* shown = nullptr;
        // The ampersand that marks the mnemonic is taken out before comparing, so "&Brand:"
        // matches "Brand:".
        for (QLabel* candidate : dialog->findChildren<QLabel*>())
            if (QString(candidate->text()).remove('&') == label) shown = candidate;
        QVERIFY2(shown, "no such label");
        QWidget* target = Child<QWidget>(*dialog, field.toLatin1().constData());
        QCOMPARE(shown->buddy(), target);
        // Chopping one character drops the colon: "Plate no.:" must give the accessible name
        // "Plate no.".
        QCOMPARE(target->accessibleName(), QString(label).chopped(1));

        // The key goes to the widget that has the focus, as real typing would, so the dialog has
        // to be open by now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(FocusedField(), field);
    }
};

QTEST_MAIN(DialogLabelsTest)
#include "DialogLabelsTest.moc"
