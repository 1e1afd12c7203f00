/*
 * Asks for a server connection, lists the inventories found there and lets the user pick or name
 * one. Connecting fills the list and sets `listed_`; editing the connection text empties the list
 * and resets the flag. Whenever `listed_` is true, `login_` and `host_` therefore belong to the
 * rows on show. The accept button follows that flag and the chosen name, so callers should read
 * Login(), Name() and Host() only after the dialog was accepted.
 */
#include "ui/ServerInventoryDialog.h"

#include "ui/ServerInventories.h"
#include "ui/platform/FailureReport.h"

#include "exchange/PostgresServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString ServiceConnection(const QString& service) { return QStringLiteral("service=") + service; }
}  // namespace

ServerInventoryDialog::ServerInventoryDialog(Purpose purpose, const ServerLogin& login, const QString& name,
                                             QWidget* parent)
    : QDialog(parent), purpose_(purpose), login_(login)
{
    setWindowTitle(purpose == Purpose::Open ? tr("Open from Server") : tr("Save to Server"));

    connection_ = new QComboBox(this);
    connection_->setObjectName(QStringLiteral("connection"));
    connection_->setEditable(true);
    // Connection strings typed in are used as they are but not added to the drop-down entries.
    connection_->setInsertPolicy(QComboBox::NoInsert);
    connection_->setMinimumContentsLength(36);
    for (const QString& service : PostgresServiceNames()) connection_->addItem(ServiceConnection(service));
    connection_->lineEdit()->setPlaceholderText(tr("service=NAME or host=… dbname=… user=…"));
    connection_->setEditText(login.conninfo);
    connection_->setAccessibleName(tr("Server"));
    connect_ = new QPushButton(tr("&Connect"), this);
    connect_->setObjectName(QStringLiteral("connect"));
    // Push buttons in a dialog are auto-default, so this one would otherwise take over as the
    // default button while it has the focus.
    connect_->setAutoDefault(false);

    inventories_ = new QTreeWidget(this);
    inventories_->setObjectName(QStringLiteral("inventories"));
    inventories_->setAccessibleName(tr("Inventories"));
    inventories_->setRootIsDecorated(false);
    inventories_->setUniformRowHeights(true);
    inventories_->setHeaderLabels({tr("Inventory"), tr("Revision"), tr("Pushed at"), tr("By"), tr("Cars")});
    inventories_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    inventories_->header()->setStretchLastSection(false);
    // Has to follow the call for all columns, which would overwrite it: the name column takes the
    // spare width, the others fit their contents.
    inventories_->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    take_ = buttons_->addButton(purpose == Purpose::Open ? tr("&Open") : tr("&Save"), QDialogButtonBox::AcceptRole);
    take_->setObjectName(QStringLiteral("take"));
    take_->setDefault(true);

    auto* form = new QFormLayout;
    auto* server = new QHBoxLayout;
    server->addWidget(connection_, 1);
    server->addWidget(connect_);
    // A row of a layout takes no buddy of its own: the label is given one.
    auto* serverLabel = new QLabel(tr("Ser&ver:"), this);
    serverLabel->setBuddy(connection_);
    form->addRow(serverLabel, server);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(inventories_, 1);
    // `name_` exists only when saving; elsewhere a null `name_` is what marks the dialog as
    // opening.
    if (purpose == Purpose::Save) {
        name_ = new QLineEdit(name, this);
        name_->setObjectName(QStringLiteral("name"));
        auto* nameForm = new QFormLayout;
        nameForm->addRow(tr("&Name:"), name_);
        layout->addLayout(nameForm);
        connect(name_, &QLineEdit::textChanged, this, &ServerInventoryDialog::UpdateButtons);
    }
    layout->addWidget(buttons_);
    resize(sizeHint().expandedTo(QSize(560, 320)));

    connect(connect_, &QPushButton::clicked, this, &ServerInventoryDialog::ListInventories);
    // Enter in the connection lists its inventories rather than taking one
    // of another server's.
    connect(connection_->lineEdit(), &QLineEdit::returnPressed, this, &ServerInventoryDialog::ListInventories);
    connect(connection_, &QComboBox::currentTextChanged, this, &ServerInventoryDialog::Forget);
    // When saving, choosing a row copies its name into the field, ready to be replaced or edited.
    // The item is null when no row is current, and the typed name is then left alone.
    connect(inventories_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (name_ && item) name_->setText(item->text(0));
        UpdateButtons();
    });
    // Activating a row bypasses the button, so the button's state is checked here to keep both
    // ways under the same rule.
    connect(inventories_, &QTreeWidget::itemActivated, this, [this] {
        if (take_->isEnabled()) accept();
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateButtons();
    connection_->setFocus();
}

QString ServerInventoryDialog::Name() const
{
    // When saving, the field decides even if a row is selected, since the text may have been
    // edited after the row was chosen.
    if (name_) return name_->text();
    const QTreeWidgetItem* item = inventories_->currentItem();
    return item ? item->text(0) : QString();
}

void ServerInventoryDialog::ListInventories()
{
    const QString conninfo = connection_->currentText().trimmed();
    // Another connection starts with a fresh login, so a password entered for one server is not
    // sent to the next. With the text unchanged the login is kept, along with any password
    // RunAtServer stored in it, and listing again need not ask.
    if (conninfo != login_.conninfo) login_ = {conninfo, {}};
    std::optional<ServerListing> listing;
    // A failure and a cancel both return before anything on show is touched, so refreshing the
    // same connection keeps the earlier rows usable.
    if (!RunReportingFailure(this, tr("Failed to read the server’s inventories"),
                             [&] { listing = ListServerInventories(this, login_); }) ||
        !listing)
        return;
    inventories_->clear();
    const QLocale locale;
    for (const InventorySummary& inventory : listing->inventories) {
        auto* item = new QTreeWidgetItem(
            inventories_, {inventory.name, locale.toString(inventory.revision), ShownPushTime(inventory.pushedAt),
                           inventory.pushedBy, locale.toString(inventory.cars)});
        // Revision and car count are numbers, aligned right so that their digits line up.
        for (int column : {1, 4}) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    host_ = listing->host;
    listed_ = true;
    // Opening preselects the first row. Saving selects none, because that would overwrite the
    // offered name through the handler for the current row.
    if (purpose_ == Purpose::Open && inventories_->topLevelItemCount() > 0) {
        inventories_->setCurrentItem(inventories_->topLevelItem(0));
        inventories_->setFocus();
    } else if (name_) {
        name_->setFocus();
    }
    UpdateButtons();
}

void ServerInventoryDialog::Forget()
{
    // The list was another server's.
    if (!listed_) return;
    // In Save the name field keeps its text, so it is this flag that disables the button until the
    // new server has been listed.
    listed_ = false;
    inventories_->clear();
    UpdateButtons();
}

// A name of spaces alone counts as none. Before a listing the button stays off, whatever the name.
void ServerInventoryDialog::UpdateButtons() { take_->setEnabled(listed_ && !Name().trimmed().isEmpty()); }
