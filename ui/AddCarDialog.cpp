/*
 * Lays out the fields of a new car, keeps the model list in step with the picked brand, and on OK
 * passes the picked records and typed texts to theDatabase. The edit runs inside ApplyEdit, which
 * is handed an undo step only when the car was added.
 */
#include "ui/AddCarDialog.h"

#include "ui/EditSteps.h"
#include "ui/platform/RecordCombo.h"

#include "data/Database.h"
#include "data/EditMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

AddCarDialog::AddCarDialog(QWidget* parent) : EditDialog(parent, tr("Add car"), 125, 100)
{
    QPushButton* okButton = AddOkButton(68, 80, 50, 14);
    AddCancelButton(14, 80, 50, 14);
    QLabel* brandLabel = AddLabel(tr("&Brand:"), Qt::AlignTop, 7, 8, 40, 8);
    QLabel* modelLabel = AddLabel(tr("&Model:"), Qt::AlignTop, 7, 24, 40, 8);
    QLabel* yearLabel = AddLabel(tr("Prod. &year:"), Qt::AlignTop, 7, 40, 40, 8);
    QLabel* plateLabel = AddLabel(tr("&Plate no.:"), Qt::AlignTop, 7, 56, 40, 8);
    brandCombo = AddDropDownList(QStringLiteral("brandCombo"), 54, 7, 64);
    modelCombo = AddDropDownList(QStringLiteral("modelCombo"), 54, 23, 64);
    yearEdit = AddEdit(QStringLiteral("yearEdit"), 54, 39, 64, 14);
    plateEdit = AddEdit(QStringLiteral("plateEdit"), 54, 55, 64, 14);
    SetBuddy(brandLabel, brandCombo);
    SetBuddy(modelLabel, modelCombo);
    SetBuddy(yearLabel, yearEdit);
    SetBuddy(plateLabel, plateEdit);

    // Only digits can be typed; empty stays allowed so the user can clear it.
    yearEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), yearEdit));

    FillSortedByName(*brandCombo, theDatabase.brands);
    // The change signal is connected further down, so filling the brands does not reach the slot;
    // the model list gets its first state from this call.
    RefreshModelCombo();

    connect(brandCombo, &QComboBox::currentIndexChanged, this, &AddCarDialog::OnCbnSelchangeBrand);
    connect(okButton, &QPushButton::clicked, this, &AddCarDialog::OnBnClickedOk);
}

// Runs once from the constructor and then on each change of brand. The list is cleared before it
// is filled, so no model of the brand picked before stays on offer.
void AddCarDialog::RefreshModelCombo()
{
    Brand* brand = PickedRecord<Brand>(*brandCombo);
    modelCombo->clear();
    modelCombo->setEnabled(brand != nullptr);
    if (brand != nullptr) FillSortedByName(*modelCombo, brand->models);
}

void AddCarDialog::OnCbnSelchangeBrand() { RefreshModelCombo(); }

void AddCarDialog::OnBnClickedOk()
{
    // A car is added whole or not at all.
    ApplyEdit(
        [this](std::unique_ptr<QUndoCommand>& step) {
            // The validator keeps letters out of the year but lets an empty field or a number of
            // any length through, so judging it is left to AddCar. The brand is passed along with
            // the model, and either may be null when nothing is picked.
            const AddResult result =
                theDatabase.AddCar(PickedRecord<Brand>(*brandCombo), PickedRecord<CarModel>(*modelCombo),
                                   yearEdit->text().toStdU16String(), plateEdit->text().toStdU16String());
            // Relies on AddCar putting the new car at the end of cars; the step must be made
            // before another car is added. On any other result step stays as it was handed in.
            if (result == AddResult::Added) step = AddCarStep(theDatabase.cars.back().get());
            return result;
        },
        kDuplicatePlateMessage);
}
