#include "ui/platform/CollationKey.h"

#include <windows.h>

#include <cstring>

namespace {
// The flags QCollator gives CompareStringEx for the same settings.
DWORD CompareFlags(const QCollator& collator)
{
    DWORD flags = 0;
    if (collator.caseSensitivity() == Qt::CaseInsensitive) flags |= NORM_IGNORECASE;
    if (collator.numericMode()) flags |= SORT_DIGITSASNUMBERS;
    if (collator.ignorePunctuation()) flags |= NORM_IGNORESYMBOLS;
    return flags;
}
}  // namespace

CollationKey::CollationKey(const QCollator& collator, const QString& text)
{
    const QString name = collator.locale().bcp47Name();
    const auto locale = reinterpret_cast<LPCWSTR>(name.utf16());
    const auto units = reinterpret_cast<LPCWSTR>(text.constData());
    const DWORD flags = LCMAP_SORTKEY | CompareFlags(collator);
    // An empty text has an empty key; the size is in bytes for sort keys.
    if (text.isEmpty()) return;
    const int size = ::LCMapStringEx(locale, flags, units, int(text.size()), nullptr, 0, nullptr, nullptr, 0);
    if (size <= 0) return;
    bytes_.resize(size);
    const int made = ::LCMapStringEx(locale, flags, units, int(text.size()), reinterpret_cast<LPWSTR>(bytes_.data()),
                                     size, nullptr, nullptr, 0);
    bytes_.resize(made > 0 ? made : 0);
}

int CollationKey::compare(const CollationKey& other) const
{
    // Sort keys compare as unsigned bytes; a key that is another's start sorts first.
    return QByteArrayView(bytes_).compare(QByteArrayView(other.bytes_));
}
