/*
 * Gives tests access to the main window's widgets and its document state. The free functions reach
 * widgets through one class and the file path and unsaved mark through the window's Document().
 * Inventory comes from the global theDatabase, which windows share, so the list has to be
 * refreshed after records are added directly.
 */
#include "tests/support/MainWindowDriver.h"

#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/MainDialog.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

// The one door to the window's widgets.
class MainWindowDriver {
public:
    static QTableView* CarList(const MainDialog& window) { return window.carList; }
    static FindBar* FindBarOf(const MainDialog& window) { return window.findBar_; }
    static QPushButton* NewButton(const MainDialog& window) { return window.newButton_; }
    static QPushButton* OpenButton(const MainDialog& window) { return window.openButton_; }
    static QPushButton* SaveButton(const MainDialog& window) { return window.saveButton_; }
    static QPushButton* SaveAsButton(const MainDialog& window) { return window.saveAsButton_; }
    static QPushButton* AddCarButton(const MainDialog& window) { return window.addCarButton_; }
    static QPushButton* AddModelButton(const MainDialog& window) { return window.addModelButton_; }
};

std::unique_ptr<MainDialog> ShowMainWindow(const QString& path)
{
    auto window = std::make_unique<MainDialog>();
    // The path and the list are set before the window is shown, so it first appears with its final
    // contents.
    SetCurrentFile(*window, path);
    window->RefreshCarList();
    window->show();
    // Keyboard input goes to the active window, so the run stops here rather than let later key
    // presses miss their target.
    if (!QTest::qWaitForWindowActive(window.get())) qFatal("main window not active");
    CarList(*window)->setFocus();
    return window;
}

QStringList ShownPlates(const MainDialog& window)
{
    QStringList plates;
    // Read from the view's own model, not from theDatabase, so the plates come in the row order
    // that the list presents.
    const QAbstractItemModel* rows = CarList(window)->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        plates << rows->index(row, CarListModel::PlateColumn).data().toString();
    return plates;
}

QTableView* CarList(const MainDialog& window) { return MainWindowDriver::CarList(window); }
FindBar* FindBarOf(const MainDialog& window) { return MainWindowDriver::FindBarOf(window); }
QPushButton* NewButton(const MainDialog& window) { return MainWindowDriver::NewButton(window); }
QPushButton* OpenButton(const MainDialog& window) { return MainWindowDriver::OpenButton(window); }
QPushButton* SaveButton(const MainDialog& window) { return MainWindowDriver::SaveButton(window); }
QPushButton* SaveAsButton(const MainDialog& window) { return MainWindowDriver::SaveAsButton(window); }
QPushButton* AddCarButton(const MainDialog& window) { return MainWindowDriver::AddCarButton(window); }
QPushButton* AddModelButton(const MainDialog& window) { return MainWindowDriver::AddModelButton(window); }
QString CurrentPath(const MainDialog& window) { return window.Document().CurrentPath(); }
void SetCurrentFile(MainDialog& window, const QString& path) { window.Document().SetCurrentFile(path); }
void SetModified(MainDialog& window, bool modified) { window.Document().SetModified(modified); }

void FillInventory(MainDialog& window, int count)
{
    AddTestCars(theDatabase, count, u"Lada");
    // The cars went straight into theDatabase, so the window is told to read it again.
    window.RefreshCarList();
}

void ClickHeading(MainDialog& window, int column)
{
    QHeaderView* header = CarList(window)->horizontalHeader();
    // The position is relative to the viewport and so allows for horizontal scrolling. A section
    // starting at 100 and 80 wide is clicked at x 140, well away from the edges, where a press
    // would resize the column.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    // The header is a scroll area, so its mouse events arrive at the viewport, the widget whose
    // coordinates `centre` uses.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}
