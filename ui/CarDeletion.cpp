/*
 * Asks before a car is deleted and turns the confirmed deletion into an undo step for the caller
 * to keep.
 */
#include "ui/CarDeletion.h"

#include "ui/EditSteps.h"
#include "ui/platform/MessageBox.h"

#include "data/Database.h"

#include <QCoreApplication>

std::unique_ptr<QUndoCommand> DeleteCarAfterAsking(QWidget* owner, Car* car)
{
    const MessageBoxAnswer answer =
        ShowMessageBox(owner, QCoreApplication::translate("CarDeletion", "Are you sure you want to delete this car?"),
                       QCoreApplication::translate("CarDeletion", "Delete car"), MessageBoxType::QuestionYesNo);
    // Any answer but Yes leaves the car in the database.
    if (answer != MessageBoxAnswer::Yes) return nullptr;
    // What TakeCar returns goes straight into the step, so the caller must keep the step for as
    // long as the deletion can be undone.
    return DeleteCarStep(theDatabase.TakeCar(car));
}
