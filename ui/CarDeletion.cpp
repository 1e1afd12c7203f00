#include "ui/CarDeletion.h"

#include "ui/EditSteps.h"
#include "ui/platform/MessageBox.h"

#include "data/Database.h"

std::unique_ptr<QUndoCommand> DeleteCarAfterAsking(QWidget* owner, Car* car)
{
    const MessageBoxAnswer answer = ShowMessageBox(owner, QStringLiteral("Are you sure you want to delete this car?"),
                                                   QStringLiteral("Delete car"), MessageBoxType::QuestionYesNo);
    if (answer != MessageBoxAnswer::Yes) return nullptr;
    return DeleteCarStep(theDatabase.TakeCar(car));
}
