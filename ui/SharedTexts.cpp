#include "ui/SharedTexts.h"

#include <QCoreApplication>

namespace {
// lupdate reads the texts from here, where the window translates them; a
// text not listed keeps its English.
constexpr const char* kMarkedTexts[] = {
    // data/CarColumns.h: the list's headings.
    QT_TRANSLATE_NOOP("SharedTexts", "ID"),
    QT_TRANSLATE_NOOP("SharedTexts", "Brand"),
    QT_TRANSLATE_NOOP("SharedTexts", "Model"),
    QT_TRANSLATE_NOOP("SharedTexts", "Year"),
    QT_TRANSLATE_NOOP("SharedTexts", "Plate no."),
    // data/EditMessages.h: why a dialog refuses an edit.
    QT_TRANSLATE_NOOP("SharedTexts", "Please fill in all required fields"),
    QT_TRANSLATE_NOOP("SharedTexts", "A car with this plate number already exists"),
    QT_TRANSLATE_NOOP("SharedTexts", "A model with this name already exists"),
    // exchange/InventoryFormats.h: the file dialogs' types.
    QT_TRANSLATE_NOOP("SharedTexts", "Inventory data files"),
    QT_TRANSLATE_NOOP("SharedTexts", "JSON inventory"),
    QT_TRANSLATE_NOOP("SharedTexts", "SQLite inventory"),
    QT_TRANSLATE_NOOP("SharedTexts", "CSV table"),
    // file/: who holds a lock the system does not name.
    QT_TRANSLATE_NOOP("SharedTexts", "another program"),
};
}  // namespace

QString SharedText(std::u16string_view english)
{
    return SharedText(QString::fromUtf16(english.data(), qsizetype(english.size())).toStdString());
}

QString SharedText(std::string_view english)
{
    for (const char* marked : kMarkedTexts)
        if (english == marked) return QCoreApplication::translate("SharedTexts", marked);
    return QString::fromUtf8(english.data(), qsizetype(english.size()));
}
