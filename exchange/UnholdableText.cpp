/*
 * Runs a caller's test over the brand names, model names and plates, and throws a FormatError at
 * the first text that fails it. The test returns null for a text that can be held, or else the
 * words that tell what is in the way.
 */
#include "exchange/UnholdableText.h"

#include "exchange/FormatError.h"
#include "exchange/Utf8.h"

#include <QString>

namespace {

template <typename Record, typename Field>
void Refuse(const std::vector<Owned<Record>>& records, const char* kind, const char* field, Field Record::*text,
            const char* database, UnholdablePart unholdable)
{
    // Ids may repeat, so the message also gives the place in the list, counted from 1.
    for (size_t i = 0; i < records.size(); ++i)
        if (const char* part = unholdable(records[i].get()->*text))
            throw FormatError{QStringLiteral("%1 id %2 (number %3 in the list): its %4 holds %5, which %6 text "
                                             "cannot hold exactly; the json format keeps it")
                                  .arg(QLatin1String(kind))
                                  .arg(records[i]->id)
                                  .arg(i + 1)
                                  .arg(QLatin1String(field), QLatin1String(part), QLatin1String(database))};
}

}  // namespace

const char* LoneSurrogateIn(std::u16string_view text)
{
    // NextCodePoint moves i along. A proper pair comes back as one code point above the
    // surrogates, so only an unpaired half is caught.
    for (size_t i = 0; i < text.size();)
        if (IsSurrogate(NextCodePoint(text, i))) return "a lone surrogate";
    return nullptr;
}

void RefuseUnholdableTexts(const Database& db, const char* database, UnholdablePart unholdable)
{
    Refuse(db.brands, "brand", "name", &Brand::name, database, unholdable);
    Refuse(db.models, "model", "name", &CarModel::name, database, unholdable);
    Refuse(db.cars, "car", "plate", &Car::plate, database, unholdable);
}
