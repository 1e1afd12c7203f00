#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class FindBar;
class MainDialog;
class QPushButton;
class QTableView;

// The main window as tests and benchmarks reach it: its widgets, and the
// file it stands for.

// The main window on theDatabase as it is, named after `path` (none:
// Untitled), shown and active with the focus on its list.
std::unique_ptr<MainDialog> ShowMainWindow(const QString& path = {});

// The plates that the main window's list shows, top to bottom.
QStringList ShownPlates(const MainDialog& window);
// Clicks the heading of the list's `column`, as a user sorts by it.
void ClickHeading(MainDialog& window, int column);

QTableView* CarList(const MainDialog& window);
FindBar* FindBarOf(const MainDialog& window);
QPushButton* NewButton(const MainDialog& window);
QPushButton* OpenButton(const MainDialog& window);
QPushButton* SaveButton(const MainDialog& window);
QPushButton* SaveAsButton(const MainDialog& window);
QPushButton* AddCarButton(const MainDialog& window);
QPushButton* AddModelButton(const MainDialog& window);

// The file the window stands for; empty: none yet.
QString CurrentPath(const MainDialog& window);
// Makes the window stand for `path` as Save As does before it writes: the
// caption names it, and there is no earlier state of the file to compare.
void SetCurrentFile(MainDialog& window, const QString& path);
// Sets or clears the unsaved mark, as an edit or a save would.
void SetModified(MainDialog& window, bool modified);
// Adds `count` cars of one brand to theDatabase and shows them.
void FillInventory(MainDialog& window, int count);
