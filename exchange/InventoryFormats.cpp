/*
 * Answers what callers ask of a format from its row in kInventoryFormats, with no case for a
 * single format.
 */
#include "exchange/InventoryFormats.h"

#include <QLatin1StringView>

QString FromLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

uint64_t RecordsWritten(const InventoryFormatInfo& info, const Database& db)
{
    return info.wholeInventory ? db.brands.size() + db.models.size() + db.cars.size() : db.cars.size();
}

bool NameTells(const InventoryFormatInfo& info, QStringView path)
{
    // Unused places of the array are empty, and every path ends with an empty text: without the
    // check, the first row, .dat, would match any name.
    for (std::string_view extension : info.extensions)
        if (!extension.empty() &&
            path.endsWith(QLatin1StringView(extension.data(), static_cast<qsizetype>(extension.size())),
                          Qt::CaseInsensitive))
            return true;
    return false;
}

const InventoryFormatInfo* FormatToldBy(QStringView path)
{
    for (const InventoryFormatInfo& info : kInventoryFormats)
        if (NameTells(info, path)) return &info;
    return nullptr;
}
