#pragma once

#include "data/Database.h"
#include "tests/support/InventoryGenerator.h"
#include "ui/MainDialog.h"

#include <QCoreApplication>
#include <QWindow>

#include <cstdint>

// The main window on a million generated cars, shown and painted; the
// inventory is emptied when it goes.
struct BigWindow {
    static constexpr int32_t kCars = 1'000'000;
    MainDialog window;

    BigWindow()
    {
        GenerateInventory(theDatabase, kCars);
        window.RefreshCarList();
        window.show();
        while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents();
        window.repaint();
    }
    ~BigWindow() { theDatabase.Clear(); }
};
