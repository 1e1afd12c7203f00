#include "ui/CarDeletion.h"

#include "data/Database.h"
#include "ui/platform/MessageBox.h"

bool DeleteCarAfterAsking(QWidget* owner, Car* car)
{
    const MessageBoxAnswer answer = ShowMessageBox(owner, QStringLiteral("Are you sure you want to delete this car?"),
                                                   QStringLiteral("Delete car"), MessageBoxType::QuestionYesNo);
    if (answer != MessageBoxAnswer::Yes) return false;
    theDatabase.DeleteCar(car);
    return true;
}
