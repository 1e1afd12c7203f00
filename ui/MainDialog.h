#pragma once

#include "ui/CarFinder.h"
#include "ui/InventoryDocument.h"

#include <QDialog>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CarListModel;
class FindBar;
class ServerNoticeBar;
class QAction;
class QModelIndex;
class QPushButton;
class QTableView;
class QUndoCommand;
class QUndoStack;
struct Car;
struct CarChange;

// The program's one window: every car of theDatabase in a list, the file
// commands and the buttons that open the edit dialogs. Closing it (Esc, the
// close box) ends the program; unsaved changes are offered for saving first.
class MainDialog : public QDialog {
    Q_OBJECT
public:
    explicit MainDialog(QWidget* parent = nullptr);
    ~MainDialog() override;

    // The car that row `row` of the list shows, or nullptr.
    Car* CarOfRow(int row) const;

    // Rebuilds the list from theDatabase.cars: row i shows car i (while the
    // find bar filters, the i-th car that matches), nothing is selected and
    // the first row is in view.
    void RefreshCarList();

    // The inventory the window shows: where it lives and whether it is
    // saved. Tests place it somewhere through the mutable one, without a
    // file dialog.
    const InventoryDocument& Document() const { return *document_; }
    InventoryDocument& Document() { return *document_; }
    bool IsModified() const { return document_->IsModified(); }

    // What Open does once the user has chosen `path`: loads it whole, or
    // shows why not and changes nothing. Returns whether it was loaded.
    bool OpenDatabaseFile(const QString& path);
    // The same for the inventory `name` on the server at `login`.
    bool OpenFromServer(const ServerLogin& login, const QString& name);

public slots:
    void OnNewDatabase();
    void OnOpenDatabase();
    // Both return whether the inventory was written.
    bool OnSaveDatabase();
    bool OnSaveDatabaseAs();
    void OnOpenFromServer();
    bool OnSaveToServer();
    // Reads the server's inventory again, asking first when that would
    // discard unsaved changes.
    void OnReload();
    void OnAddCar();
    void OnAddModel();
    // Opens the details of the car that `row` shows.
    void OnCarListDoubleClick(const QModelIndex& row);
    // Shows the find bar with its field focused; closing it shows every car.
    void ShowFindBar();
    void CloseFindBar();
    // Deletes the current row's car once the user confirms.
    void OnDeleteCar();
    // Puts the selected rows on the clipboard as tab-separated text, the
    // heading line first.
    void OnCopyCars();
    // Take back the last edit made through the window, or make it again.
    void OnUndo();
    void OnRedo();
    // The list as it shows, sorted and filtered: printed through a preview,
    // or written to a PDF file the user names.
    void OnPrint();
    void OnExportPdf();

    // Esc, the close box and Alt+F4 end up here.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // One local file may be dropped on the window; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tests' driver reaches the widgets through here.
    friend class MainWindowDriver;

    // Sets the caption from the document: "<place name> - Ostrivan", with
    // "*" after the name while there are unsaved changes.
    void UpdateTitle();
    // Before something discards the inventory: with unsaved changes, asks
    // whether to save them and saves on Yes. Returns whether the inventory
    // may be discarded now (no changes, No, or Yes and saved).
    bool SaveChangesFirst();
    // Runs `save`, the document's Save or Save As, and does the user's part
    // of it: shows why it failed, asks before overwriting another program's
    // change, and has Save As name a file when there is none. Returns
    // whether the inventory was written.
    bool RunSave(const std::function<InventoryDocument::SaveOutcome()>& save);
    // The server the server dialogs offer first: the inventory's own.
    ServerLogin LastLogin() const;
    // Where the file dialogs start: the inventory's folder, else the
    // user's documents, else home.
    QString StartFolder() const;
    // Asks before a file the user chose to save over exists; returns
    // whether it may be written (none there, or Yes).
    bool MayOverwrite(const QString& path);
    // The inventory just loaded or made fresh: every car in the list.
    void ShowNewInventory();
    // A file dropped on the window: Open without the dialog, unsaved
    // changes offered for saving first.
    void OpenDroppedFile(const QString& path);

    void OnGetMinMaxInfo();
    void CreateControls();
    void SetUpCarList();
    void SetUpFileButtons();
    void SetUpEditCommands();
    void SetUpFindBar();
    void SetUpListCommands();
    void SetUpProgramCommands();
    void SetUpPrintCommands();
    void SetUpServerCommands();
    void SetUpUndo();
    // Puts the steps of edits just made on the undo stack.
    void RecordEdits(std::vector<std::unique_ptr<QUndoCommand>> steps);
    void ShowCarListMenu(QPoint inViewport);
    // Shows the cars that the find bar's words match, or every car, in the
    // order of the sorted column, or of the file.
    // `carsChanged`: theDatabase.cars changed since the last time.
    void ShowCars(bool carsChanged);
    // The same after an undo or a redo that made `change`: a sorted list
    // takes the one car in or out where the order puts it, rather than
    // being sorted anew.
    void ShowCarChange(const CarChange& change);
    // A click on a column's heading: ascending, descending, the file's order.
    void SortBy(int column, Qt::SortOrder order);
    // Places the list, and the find bar under it while it shows.
    void LayOutList();
    // Widens the ID column to show the longest id of the cars whole; with
    // ids that fit, it keeps its usual width, or the one the user gave it.
    void FitIdColumn();
    // Widens it, if need be, for `car`'s id: a look at one car, not all.
    void WidenIdColumnFor(const Car& car);
    // Undoes or redoes `step` by `take`, and the list follows.
    void TakeStep(const QUndoCommand& step, const QString& failureText, const std::function<void()>& take);

    QIcon windowIcon;                        // the application icon, at every drawn size
    QTableView* carList = nullptr;           // IDC_CAR_LIST
    QPushButton* addCarButton_ = nullptr;    // IDC_ADD_CAR
    QPushButton* addModelButton_ = nullptr;  // IDC_ADD_MODEL
    QPushButton* newButton_ = nullptr;       // IDC_NEW
    QPushButton* openButton_ = nullptr;      // IDC_OPEN
    QPushButton* saveButton_ = nullptr;      // IDC_SAVE
    QPushButton* saveAsButton_ = nullptr;    // IDC_SAVE_AS
    FindBar* findBar_ = nullptr;             // hidden until Ctrl+F
    ServerNoticeBar* serverBar_ = nullptr;   // above the list, hidden until a server has news
    // The commands on the list's rows, in its context menu and on its keys.
    QAction* detailsAction_ = nullptr;  // Enter
    QAction* deleteAction_ = nullptr;   // Del
    QAction* copyAction_ = nullptr;     // Ctrl+C
    QAction* undoAction_ = nullptr;     // Ctrl+Z, "Undo <edit>"
    QAction* redoAction_ = nullptr;     // Ctrl+Shift+Z and Ctrl+Y, "Redo <edit>"
    QAction* aboutAction_ = nullptr;    // F1, also in the list's menu
    QAction* printAction_ = nullptr;    // Ctrl+P, also in the list's menu
    QAction* exportPdfAction_ = nullptr;
    QAction* openFromServerAction_ = nullptr;  // Ctrl+Shift+O
    QAction* saveToServerAction_ = nullptr;
    QUndoStack* undoStack_ = nullptr;  // its clean state is the saved or opened one
    InventoryDocument* document_ = nullptr;

    CarListModel* carListModel_ = nullptr;
    CarFinder carFinder_;
    int sortColumn_ = -1;  // none: the order of the file
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QSize templateSize_;                // the window as the template lays it out
    QRect listTemplate_;                // the list's place in that layout
    int idColumnUsualWidth_ = 0;        // the ID column's width for short ids
    int idColumnWidth_ = 0;             // the width FitIdColumn last gave it
    bool idColumnSizedByUser_ = false;  // the user has dragged its edge since
};
