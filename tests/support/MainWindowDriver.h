#pragma once

#include <memory>

#include <QString>
#include <QStringList>

class MainDialog;

// The main window on theDatabase as it is, named after `path` (none:
// Untitled), shown and active with the focus on its list.
std::unique_ptr<MainDialog> ShowMainWindow(const QString& path = {});

// The plates that the main window's list shows, top to bottom.
QStringList ShownPlates(const MainDialog& window);
