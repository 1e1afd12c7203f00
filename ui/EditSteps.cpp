/*
 * Wraps edits of theDatabase as undo commands. Each step is created after its edit is done, so
 * MadeStep lets the first redo() pass and sends later ones to Redo(). Steps hold plain pointers to
 * what they edit, and a car or model that is out of the inventory waits in taken_; it has to come
 * back at the same address, because its own step and others go on using the pointer. NextCarChange
 * asks a step what its next undo or redo will do to a car.
 */
#include "ui/EditSteps.h"

#include <QCoreApplication>

#include <utility>

namespace {
// A step whose first redo, the push, finds the edit made already.
class MadeStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    void redo() final
    {
        // made_ starts true: the first call swaps it to false and skips Redo(), later calls find
        // false and run it.
        if (!std::exchange(made_, false)) Redo();
    }

protected:
    virtual void Redo() = 0;

private:
    bool made_ = true;
};

class AddModel final : public MadeStep {
public:
    AddModel(Brand* brand, CarModel* model)
        : MadeStep(QCoreApplication::translate("EditSteps", "add model")), brand_(brand), model_(model)
    {
    }
    // A step destroyed while undone still holds its model, which goes to Discard here.
    ~AddModel() override { theDatabase.Discard(std::move(taken_)); }
    void undo() override { taken_ = theDatabase.TakeModel(brand_, model_); }
    void Redo() override { theDatabase.PutBack(taken_); }

private:
    Brand* brand_;
    CarModel* model_;
    TakenModel taken_;  // while undone
};

// A step that changes a car.
class CarStep : public MadeStep {
public:
    using MadeStep::MadeStep;
    virtual CarChange NextChange() const = 0;
};

// Adding a car and deleting one are each other's undo.
class CarInOrOut : public CarStep {
public:
    // A car in the inventory, or one taken out of it.
    CarInOrOut(const QString& text, Car* car) : CarStep(text), car_(car) {}
    // car_ is declared before taken_, so the pointer is read before `taken` is moved from.
    CarInOrOut(const QString& text, TakenCar taken) : CarStep(text), car_(taken.car.get()), taken_(std::move(taken)) {}
    ~CarInOrOut() override { theDatabase.Discard(std::move(taken_)); }

protected:
    CarChange NextChange() const override
    {
        // taken_.car tells which way the step goes next, so this has to be asked before undo() or
        // redo(), not after.
        if (taken_.car) return {CarChange::PutBack, car_, taken_.place.inCars};
        return {CarChange::TakenOut, car_, theDatabase.PlaceOf(car_, taken_.place.inCars)};
    }
    // The call gets the place kept in taken_ before its result overwrites it.
    void TakeOut() { taken_ = theDatabase.TakeCar(car_, &taken_.place); }
    void PutBack() { theDatabase.PutBack(taken_); }

private:
    Car* car_;
    TakenCar taken_;  // while the car is out
};

class AddCar final : public CarInOrOut {
public:
    explicit AddCar(Car* car) : CarInOrOut(QCoreApplication::translate("EditSteps", "add car"), car) {}
    void undo() override { TakeOut(); }
    void Redo() override { PutBack(); }
};

class DeleteCar final : public CarInOrOut {
public:
    explicit DeleteCar(TakenCar taken)
        : CarInOrOut(QCoreApplication::translate("EditSteps", "delete car"), std::move(taken))
    {
    }
    void undo() override { PutBack(); }
    void Redo() override { TakeOut(); }
};

class ChangeCar final : public CarStep {
public:
    ChangeCar(Car* car, CarValues before, CarValues after)
        : CarStep(QCoreApplication::translate("EditSteps", "change car")),
          car_(car),
          before_(std::move(before)),
          after_(std::move(after))
    {
    }
    void undo() override { theDatabase.SetValues(*car_, before_); }
    void Redo() override { theDatabase.SetValues(*car_, after_); }
    CarChange NextChange() const override { return {CarChange::Changed, car_, 0}; }

private:
    Car* car_;
    CarValues before_, after_;
};
}  // namespace

std::unique_ptr<QUndoCommand> AddModelStep(Brand* createdBrand, CarModel* createdModel)
{
    return std::make_unique<AddModel>(createdBrand, createdModel);
}

std::unique_ptr<QUndoCommand> AddCarStep(Car* car) { return std::make_unique<AddCar>(car); }

std::unique_ptr<QUndoCommand> ChangeCarStep(Car* car, CarValues before, CarValues after)
{
    return std::make_unique<ChangeCar>(car, std::move(before), std::move(after));
}

std::unique_ptr<QUndoCommand> DeleteCarStep(TakenCar taken) { return std::make_unique<DeleteCar>(std::move(taken)); }

std::optional<CarChange> NextCarChange(const QUndoCommand& step)
{
    // Adding a model is a MadeStep but no CarStep, so it gives nullopt.
    const auto* carStep = dynamic_cast<const CarStep*>(&step);
    if (carStep == nullptr) return std::nullopt;
    return carStep->NextChange();
}
