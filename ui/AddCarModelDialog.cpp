/*
 * Lays out the fields of a new car model and on OK passes their texts to theDatabase, which may
 * make a brand as well as the model. What was made is found by comparing the sizes of the record
 * lists before and after, and goes into a single undo step.
 */
#include "ui/AddCarModelDialog.h"

#include "ui/EditSteps.h"
#include "ui/platform/RecordCombo.h"

#include "data/Database.h"
#include "data/EditMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

AddCarModelDialog::AddCarModelDialog(QWidget* parent) : EditDialog(parent, tr("Add car model"), 124, 100)
{
    QPushButton* okButton = AddOkButton(66, 78, 50, 14);
    AddCancelButton(12, 78, 50, 14);
    QLabel* brandLabel = AddLabel(tr("&Brand:"), Qt::AlignTop, 8, 9, 40, 8);
    QLabel* nameLabel = AddLabel(tr("&Name:"), Qt::AlignTop, 8, 25, 40, 8);
    QLabel* doorCountLabel = AddLabel(tr("&Door count:"), Qt::AlignTop, 8, 41, 40, 8);
    brandCombo = AddEditableDropDown(QStringLiteral("brandCombo"), 52, 8, 64);
    nameEdit = AddEdit(QStringLiteral("nameEdit"), 52, 24, 64, 14);
    doorCountEdit = AddEdit(QStringLiteral("doorCountEdit"), 52, 40, 64, 14);
    SetBuddy(brandLabel, brandCombo);
    SetBuddy(nameLabel, nameEdit);
    SetBuddy(doorCountLabel, doorCountEdit);

    // The list only offers the existing brands; the field can be edited, so its text need not
    // match one of them.
    FillSortedByName(*brandCombo, theDatabase.brands);

    connect(okButton, &QPushButton::clicked, this, &AddCarModelDialog::OnBnClickedOk);
}

void AddCarModelDialog::OnBnClickedOk()
{
    // The field's text names the brand, whether picked or typed.
    ApplyEdit(
        [this](std::unique_ptr<QUndoCommand>& step) {
            // A brand made for the model stays when the model is then
            // refused, or fails.
            const auto recordNewRecords =
                qScopeGuard([&step, brands = theDatabase.brands.size(), models = theDatabase.models.size()] {
                    // A list that grew has its new record at the end. With 3 brands before and 4
                    // after, back() is the new brand; with 3 after, an existing brand was used or
                    // none was made, and the pointer stays null.
                    Brand* brand = theDatabase.brands.size() > brands ? theDatabase.brands.back().get() : nullptr;
                    CarModel* model = theDatabase.models.size() > models ? theDatabase.models.back().get() : nullptr;
                    // With neither record made, step is left alone, so a refused entry that
                    // changed nothing records nothing to undo.
                    if (brand != nullptr || model != nullptr) step = AddModelStep(brand, model);
                });
            // The guard runs after AddModel has returned or thrown and before ApplyEdit has
            // control again, so it sees the final sizes and step is set in time.
            return theDatabase.AddModel(brandCombo->currentText().toStdU16String(),
                                        doorCountEdit->text().toStdU16String(), nameEdit->text().toStdU16String());
        },
        kDuplicateModelMessage);
}
