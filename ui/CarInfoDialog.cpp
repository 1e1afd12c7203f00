/*
 * Fills a form from one car record, then either writes the plate and year back through the
 * database or deletes the car. Both ways hand on an undo step: OK only if the record really
 * changed, Delete only once the deletion has gone through. Brand, model and door count are read
 * only, as they belong to the car's model and not to the car itself.
 */
#include "ui/CarInfoDialog.h"

#include "ui/CarDeletion.h"
#include "ui/EditSteps.h"
#include "ui/platform/QtText.h"

#include "data/Database.h"
#include "data/EditMessages.h"

#include <QLineEdit>
#include <QPushButton>

CarInfoDialog::CarInfoDialog(Car& shownCar, QWidget* parent)
    : EditDialog(parent, tr("Car Info"), 241, 122), car(&shownCar)
{
    QPushButton* okButton = AddOkButton(183, 101, 50, 14);
    AddCancelButton(129, 101, 50, 14);
    QPushButton* deleteButton = AddPushButton(QStringLiteral("deleteButton"), tr("Delete"), 75, 101, 50, 14);
    brandEdit = AddReadOnlyEdit(QStringLiteral("brandEdit"), 54, 7, 64, 14);
    modelEdit = AddReadOnlyEdit(QStringLiteral("modelEdit"), 54, 25, 64, 14);
    yearEdit = AddEdit(QStringLiteral("yearEdit"), 54, 43, 64, 14);
    plateEdit = AddEdit(QStringLiteral("plateEdit"), 54, 61, 64, 14);
    doorCountEdit = AddReadOnlyEdit(QStringLiteral("doorCountEdit"), 54, 80, 64, 14);
    // Each edit exists before its label, which takes it as buddy: the letter after & then moves
    // the focus there. The letters differ across the form, so "Power" uses w, P being the plate's.
    SetBuddy(AddLabel(tr("&Brand:"), Qt::AlignVCenter, 7, 7, 43, 14), brandEdit);
    SetBuddy(AddLabel(tr("&Model:"), Qt::AlignVCenter, 7, 25, 43, 14), modelEdit);
    SetBuddy(AddLabel(tr("Prod. &year:"), Qt::AlignVCenter, 7, 43, 43, 14), yearEdit);
    SetBuddy(AddLabel(tr("&Plate no.:"), Qt::AlignVCenter, 7, 61, 43, 14), plateEdit);
    SetBuddy(AddLabel(tr("&Door count:"), Qt::AlignVCenter, 7, 80, 43, 14), doorCountEdit);
    // The records hold no engine data: these fields always stay empty.
    QLineEdit* engineEdit = AddReadOnlyEdit(QStringLiteral("engineEdit"), 169, 7, 64, 14);
    QLineEdit* litrageEdit = AddReadOnlyEdit(QStringLiteral("litrageEdit"), 169, 25, 64, 14);
    QLineEdit* powerEdit = AddReadOnlyEdit(QStringLiteral("powerEdit"), 169, 43, 64, 14);
    SetBuddy(AddLabel(tr("&Engine:"), Qt::AlignVCenter, 122, 7, 43, 14), engineEdit);
    SetBuddy(AddLabel(tr("&Litrage:"), Qt::AlignVCenter, 122, 25, 43, 14), litrageEdit);
    SetBuddy(AddLabel(tr("Po&wer:"), Qt::AlignVCenter, 122, 43, 43, 14), powerEdit);

    const CarModel& model = *car->model;
    brandEdit->setText(ToQString(model.brand->name));
    modelEdit->setText(ToQString(model.name));
    yearEdit->setText(QString::number(car->year));
    plateEdit->setText(ToQString(car->plate));
    doorCountEdit->setText(QString::number(model.doorCount));

    connect(deleteButton, &QPushButton::clicked, this, &CarInfoDialog::OnBnClickedDelete);
    connect(okButton, &QPushButton::clicked, this, &CarInfoDialog::OnBnClickedOk);
}

void CarInfoDialog::OnBnClickedOk()
{
    ApplyEdit(
        [this](std::unique_ptr<QUndoCommand>& step) {
            // OK on the values the car has changes nothing.
            CarValues before = theDatabase.ValuesOf(*car);
            const AddResult result =
                theDatabase.UpdateCar(*car, plateEdit->text().toStdU16String(), yearEdit->text().toStdU16String());
            // Compares the record, not the typed texts, so an update that leaves the car as it was
            // makes no step. If only the year goes from 1999 to 2001, the step still holds both
            // full sets of values.
            if (car->plate != before.plate || car->year != before.year)
                step = ChangeCarStep(car, std::move(before), theDatabase.ValuesOf(*car));
            return result;
        },
        kDuplicatePlateMessage);
}

void CarInfoDialog::OnBnClickedDelete()
{
    std::unique_ptr<QUndoCommand> step = DeleteCarAfterAsking(this, car);
    // Without a step the car is still there, so the dialog stays open on it.
    if (!step) return;
    KeepEditStep(std::move(step));
    // The pointer is cleared before accept(), so nothing that runs while the dialog closes can
    // reach the car through it.
    car = nullptr;
    accept();
}
