#pragma once

#include "ui/CarListPrinter.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPdfWriter;
class QWidget;

// Paints the pages `range` of the list with `printer` on `device`. A job of
// more than one page shows its progress over `owner`, with Cancel;
// `cancelled` runs when the user cancels, while the device is still being
// painted on. Returns whether every page was painted.
bool PrintWithProgress(const CarListPrinter& printer, QPagedPaintDevice& device, PageRange range, QWidget* owner,
                       const std::function<void()>& cancelled = {});

// Writes the pages `range` of the list with `printer` into the PDF file at
// `path`, titled `title`, on the paper `setUp` gives the writer, with
// progress and Cancel over `owner`. Written beside the file and put in its
// place only once whole: a cancelled or failed job leaves the file as it
// was. Returns false when cancelled; throws std::runtime_error saying why
// the file could not be written.
bool WritePdfFile(const CarListPrinter& printer, const QString& path, const QString& title, PageRange range,
                  QWidget* owner, const std::function<void(QPdfWriter&)>& setUp);
