#pragma once

#include "bench/ResidentMemory.h"
#include "data/Database.h"
#include "tests/support/InventoryGenerator.h"
#include "ui/MainDialog.h"

#include <QCoreApplication>
#include <QWindow>

#include <cstdint>
#include <optional>

// The main window on generated cars, a million unless told, shown and
// painted; the inventory is emptied when it goes. What the inventory and
// the window keep for it, where it can be measured, is `residentPerCar`.
struct BigWindow {
    static constexpr int32_t kCars = 1'000'000;
    const int32_t cars;
    std::optional<double> residentPerCar;
    MainDialog window;

    explicit BigWindow(int32_t carCount = kCars) : cars(carCount)
    {
        ReturnFreedMemory();
        const std::optional<int64_t> before = ResidentBytes();
        GenerateInventory(theDatabase, cars);
        window.RefreshCarList();
        window.show();
        while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents();
        window.repaint();
        ReturnFreedMemory();
        const std::optional<int64_t> after = ResidentBytes();
        if (before && after) residentPerCar = double(*after - *before) / cars;
    }
    ~BigWindow() { theDatabase.Clear(); }
};
