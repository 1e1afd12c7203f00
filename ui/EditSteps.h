#pragma once

#include <QUndoCommand>

#include <memory>

#include "data/Database.h"

// The edits made through the window, as its undo stack keeps them. Each is
// made before it is pushed (the dialogs make it, and tell the user when it
// is refused), so the push does not make it again. A car or a model that a
// step holds taken out of theDatabase is freed with the step, so the stack
// must be emptied before theDatabase is emptied or replaced.
std::unique_ptr<QUndoCommand> AddModelStep(Brand* createdBrand, CarModel* createdModel);
std::unique_ptr<QUndoCommand> AddCarStep(Car* car);
std::unique_ptr<QUndoCommand> ChangeCarStep(Car* car, CarValues before, CarValues after);
std::unique_ptr<QUndoCommand> DeleteCarStep(TakenCar taken);
