/*
 * Tests a name rule by rule and returns the sentence for the first one broken.
 */
#include "exchange/InventoryName.h"

#include <QList>
#include <QStringView>

QString InventoryNameFault(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("an inventory's name must not be empty");
    // Bytes that are no UTF-8 come as lone surrogates (see FromSystemPath).
    if (!name.isValidUtf16()) return QStringLiteral("an inventory's name must be UTF-8");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("an inventory's name must be a text without control characters");
    // Counts code points, not UTF-16 units: a character stored as a surrogate pair is two in
    // name.size() but one here, so 255 of them still pass.
    const qsizetype length = QStringView(name).toUcs4().size();
    if (length > kInventoryNameLimit)
        return QStringLiteral("an inventory's name may be at most %1 characters long, not %2")
            .arg(kInventoryNameLimit)
            .arg(length);
    return {};
}
