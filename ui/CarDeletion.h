#pragma once

#include <memory>

class QUndoCommand;
class QWidget;
struct Car;

// Asks "Are you sure you want to delete this car?" in a box owned by
// `owner`; on Yes takes `car` out of theDatabase. Returns the deletion's
// step, which holds the car from then on, or null on No.
std::unique_ptr<QUndoCommand> DeleteCarAfterAsking(QWidget* owner, Car* car);
