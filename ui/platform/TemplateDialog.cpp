#include "ui/platform/TemplateDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A template gives a combo box the height of its opened list; closed, it
// stands as tall as an edit.
constexpr int kClosedComboHeight = 14;
}  // namespace

TemplateDialog::TemplateDialog(QWidget* parent, const QString& caption, int width, int height)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      units_(this)
{
    setWindowTitle(caption);
    setFixedSize(units_.ToPixels(width, height));
}

QPushButton* TemplateDialog::AddOkButton(int x, int y, int width, int height)
{
    QPushButton* button = AddPushButton(QStringLiteral("okButton"), tr("OK"), x, y, width, height);
    button->setDefault(true);
    button->setFocus();
    return button;
}

QPushButton* TemplateDialog::AddCancelButton(int x, int y, int width, int height)
{
    QPushButton* button = AddPushButton(QStringLiteral("cancelButton"), tr("Cancel"), x, y, width, height);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QPushButton* TemplateDialog::AddPushButton(const QString& name, const QString& text, int x, int y, int width,
                                           int height)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // A focused push button takes Enter for itself.
    button->setAutoDefault(true);
    units_.Place(button, x, y, width, height);
    return button;
}

QLabel* TemplateDialog::AddLabel(const QString& text, Qt::Alignment vertical, int x, int y, int width, int height)
{
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignRight | vertical);
    units_.Place(label, x, y, width, height);
    return label;
}

void TemplateDialog::SetBuddy(QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    QString name = label->text();
    name.remove(u'&');
    if (name.endsWith(u':')) name.chop(1);
    field->setAccessibleName(name);
    // An editable combo box's field takes the focus itself: screen readers
    // name it as they name the box.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

QLineEdit* TemplateDialog::AddEdit(const QString& name, int x, int y, int width, int height)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    units_.Place(edit, x, y, width, height);
    return edit;
}

QLineEdit* TemplateDialog::AddReadOnlyEdit(const QString& name, int x, int y, int width, int height)
{
    QLineEdit* edit = AddEdit(name, x, y, width, height);
    edit->setReadOnly(true);
    // The platform's read-only look: the dialog's face colour behind the
    // text, so the user sees at once what cannot change. The text stays
    // selectable and copyable.
    QPalette palette = edit->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    edit->setPalette(palette);
    return edit;
}

QComboBox* TemplateDialog::AddDropDownList(const QString& name, int x, int y, int width)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    units_.Place(combo, x, y, width, kClosedComboHeight);
    return combo;
}

QComboBox* TemplateDialog::AddEditableDropDown(const QString& name, int x, int y, int width)
{
    QComboBox* combo = AddDropDownList(name, x, y, width);
    combo->setEditable(true);
    // The field's text is what the user typed: Enter adds no item, and no
    // completion replaces the text with a similar item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}
