#pragma once

#include "ui/EditDialog.h"

class QComboBox;
class QLineEdit;

// Enters a car model: its brand, picked from the existing ones or typed as a
// new name, its name and its door count.
class AddCarModelDialog : public EditDialog {
    Q_OBJECT

public:
    explicit AddCarModelDialog(QWidget* parent = nullptr);

private:
    void OnBnClickedOk();

    QComboBox* brandCombo;
    QLineEdit* doorCountEdit;
    QLineEdit* nameEdit;
};
