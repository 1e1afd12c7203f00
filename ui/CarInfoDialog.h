#pragma once

#include "ui/EditDialog.h"

struct Car;
class QLineEdit;

// Shows one car with its model and brand; changes its plate number and
// production year, or deletes it.
class CarInfoDialog : public EditDialog {
    Q_OBJECT

public:
    explicit CarInfoDialog(Car& car, QWidget* parent = nullptr);

private:
    void OnBnClickedOk();
    void OnBnClickedDelete();

    Car* car;  // not owned; destroyed by a confirmed delete
    QLineEdit* brandEdit;
    QLineEdit* doorCountEdit;
    QLineEdit* modelEdit;
    QLineEdit* plateEdit;
    QLineEdit* yearEdit;
};
