#include "exchange/InventoryFormats.h"

#include <QLatin1StringView>

bool NameTells(const InventoryFormatInfo& info, QStringView path)
{
    for (std::string_view extension : info.extensions)
        if (!extension.empty() &&
            path.endsWith(QLatin1StringView(extension.data(), static_cast<qsizetype>(extension.size())),
                          Qt::CaseInsensitive))
            return true;
    return false;
}
