#pragma once

#include "ui/platform/DialogUnits.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A fixed-size modal dialog laid out like a dialog template: caption, size
// and control rectangles in dialog units. Controls are created in template
// order, which makes it the tab order. The close box and Esc reject.
class TemplateDialog : public QDialog {
    Q_OBJECT

protected:
    TemplateDialog(QWidget* parent, const QString& caption, int width, int height);

    // The default push button: Enter in an edit or a closed combo box clicks
    // it, and it holds the focus when the dialog opens.
    QPushButton* AddOkButton(int x, int y, int width, int height);
    QPushButton* AddCancelButton(int x, int y, int width, int height);
    QPushButton* AddPushButton(const QString& name, const QString& text, int x, int y, int width, int height);
    // A right-aligned label; `vertical` places the text in its rectangle.
    // An '&' marks the mnemonic letter, as in a template.
    QLabel* AddLabel(const QString& text, Qt::Alignment vertical, int x, int y, int width, int height);
    // Makes `label` name `field`: its mnemonic (Alt+letter) moves the focus
    // there, and the field's accessible name is the label's text.
    static void SetBuddy(QLabel* label, QWidget* field);
    QLineEdit* AddEdit(const QString& name, int x, int y, int width, int height);
    QLineEdit* AddReadOnlyEdit(const QString& name, int x, int y, int width, int height);
    QComboBox* AddDropDownList(const QString& name, int x, int y, int width);
    QComboBox* AddEditableDropDown(const QString& name, int x, int y, int width);

private:
    DialogUnits units_;
};
