#pragma once

#include <functional>

class CarListPrinter;
class QPagedPaintDevice;
class QWidget;

// Paints the list with `printer` on `device`. A job of more than one page
// shows its progress over `owner`, with Cancel; `cancelled` runs when the
// user cancels, while the device is still being painted on. Returns
// whether every page was painted.
bool PrintWithProgress(const CarListPrinter& printer, QPagedPaintDevice& device, QWidget* owner,
                       const std::function<void()>& cancelled = {});
