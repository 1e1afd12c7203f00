#pragma once

#include "data/Database.h"

#include <QUndoCommand>

#include <memory>
#include <optional>

// The edits made through the window, as its undo stack keeps them. Each is
// made before it is pushed (the dialogs make it, and tell the user when it
// is refused), so the push does not make it again. A car or a model that a
// step holds taken out of theDatabase is freed with the step, so the stack
// must be emptied before theDatabase is emptied or replaced.
std::unique_ptr<QUndoCommand> AddModelStep(Brand* createdBrand, CarModel* createdModel);
std::unique_ptr<QUndoCommand> AddCarStep(Car* car);
std::unique_ptr<QUndoCommand> ChangeCarStep(Car* car, CarValues before, CarValues after);
std::unique_ptr<QUndoCommand> DeleteCarStep(TakenCar taken);

// What the next undo or redo of a step (whichever it can do) does to the
// cars, so the list can follow without being built anew: a car put back or
// taken out at `inCars`, or its values changed; nothing for a model.
struct CarChange {
    enum Kind { PutBack, TakenOut, Changed } kind;
    Car* car;
    size_t inCars;  // where it is put back or taken out
};
std::optional<CarChange> NextCarChange(const QUndoCommand& step);
