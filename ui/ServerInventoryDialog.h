#pragma once

#include "ui/InventoryLocation.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Open from server…" and "Save to server…": the connection (a service of
// the user's or the system's service file, or a connection string typed
// in), then the server's inventories with their revision, when and by whom
// they were pushed, and their car count. Opening takes one of them (Enter
// or a double click); saving takes a new name or an existing one.
class ServerInventoryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Open, Save };
    // `login`: the connection offered first; `name`: the name Save offers.
    ServerInventoryDialog(Purpose purpose, const ServerLogin& login, const QString& name, QWidget* parent = nullptr);

    // Once accepted: where, and which inventory.
    const ServerLogin& Login() const { return login_; }
    QString Name() const;
    const QString& Host() const { return host_; }

private:
    void ListInventories();
    void Forget();
    void UpdateButtons();

    Purpose purpose_;
    ServerLogin login_;
    QString host_;
    bool listed_ = false;
    QComboBox* connection_ = nullptr;
    QPushButton* connect_ = nullptr;
    QTreeWidget* inventories_ = nullptr;
    QLineEdit* name_ = nullptr;  // saving only
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* take_ = nullptr;  // Open or Save
};
