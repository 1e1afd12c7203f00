#pragma once

#include <QDialog>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "FileIdentity.h"

class CarListModel;
class QModelIndex;
class QPushButton;
class QTableView;
struct Car;

// The program's one window: every car of theDatabase in a list, the file
// commands and the buttons that open the edit dialogs. Closing it (Esc, the
// close box, Enter on the list) ends the program at once.
class MainDialog : public QDialog {
    Q_OBJECT
public:
    explicit MainDialog(QWidget* parent = nullptr);

    QIcon windowIcon;               // the application icon
    QTableView* carList = nullptr;  // IDC_CAR_LIST
    QString currentPath;            // the current database file; empty: none yet
    // That file as it was when this window opened or saved it, so Save
    // notices another program's change; none: nothing to compare with.
    std::optional<FileIdentity> fileIdentity;

    QPushButton* addCarButton = nullptr;    // IDC_ADD_CAR
    QPushButton* addModelButton = nullptr;  // IDC_ADD_MODEL
    QPushButton* newButton = nullptr;       // IDC_NEW
    QPushButton* openButton = nullptr;      // IDC_OPEN
    QPushButton* saveButton = nullptr;      // IDC_SAVE
    QPushButton* saveAsButton = nullptr;    // IDC_SAVE_AS

    // The car that row `row` of the list shows, or nullptr.
    Car* CarOfRow(int row) const;

    // Rebuilds the list from theDatabase.cars: row i shows car i, nothing is
    // selected and the first row is in view.
    void RefreshCarList();
    // Sets the caption from currentPath: "<display name> - Ostrivan".
    void UpdateTitle();

    // What Open does once the user has chosen `path`: loads it whole, or
    // shows why not and changes nothing. Returns whether it was loaded.
    bool OpenDatabaseFile(const QString& path);

public slots:
    void OnNewDatabase();
    void OnOpenDatabase();
    void OnSaveDatabase();
    void OnSaveDatabaseAs();
    void OnAddCar();
    void OnAddModel();
    // Opens the details of the car that `row` shows.
    void OnCarListDoubleClick(const QModelIndex& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnGetMinMaxInfo();
    void CreateControls();
    void SetUpCarList();
    void SetUpFileButtons();
    void SetUpEditCommands();

    CarListModel* carListModel_ = nullptr;
    QSize templateSize_;  // the window as the template lays it out
    QRect listTemplate_;  // the list's place in that layout
};
