#pragma once

#include "ui/EditDialog.h"

class QComboBox;
class QLineEdit;

// Enters a car of an existing model: brand and model picked from chained
// lists, production year and plate number typed.
class AddCarDialog : public EditDialog {
    Q_OBJECT

public:
    explicit AddCarDialog(QWidget* parent = nullptr);

private:
    // Lists the models of the picked brand; disabled and empty without one.
    void RefreshModelCombo();
    void OnCbnSelchangeBrand();
    void OnBnClickedOk();

    QLineEdit* plateEdit;
    QLineEdit* yearEdit;
    QComboBox* modelCombo;
    QComboBox* brandCombo;
};
