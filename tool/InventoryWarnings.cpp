#include "tool/InventoryWarnings.h"

#include <utility>

#include "data/KeyedHash.h"
#include "data/TextRules.h"
#include "tool/FirstSeen.h"

namespace {

uint64_t HashOf(std::u16string_view text) { return KeyedHash::OfBytes(text.data(), text.size() * sizeof(char16_t)); }

// A text within a one-line message: its line breaks and tabs as spaces.
QString Quoted(std::u16string_view text)
{
    QString shown = QString::fromStdU16String(std::u16string(text));
    for (QChar& c : shown)
        if (c.unicode() < 0x20) c = u' ';
    return u'\u201C' + shown + u'\u201D';
}

QString Named(const char* kind, size_t position, int32_t id)
{
    return QStringLiteral("%1 #%2 (id %3)").arg(QLatin1String(kind)).arg(position + 1).arg(id);
}

// Calls `repeat(earlier, later)` for each record whose key an earlier one
// has, with the first such record.
template <class List, class Key, class Repeat>
void ForEachRepeat(const List& records, const Key& key, const Repeat& repeat)
{
    FirstSeen seen(records.size());
    for (size_t p = 0; p < records.size(); ++p) {
        const auto [hash, same] = key(p);
        const uint32_t first = seen.Add(hash, static_cast<uint32_t>(p), same);
        if (first != p) repeat(first, p);
    }
}

template <class List>
void WarnOfSharedIds(const List& records, const char* kind, const char* children,
                     const std::function<void(const QString&)>& warn)
{
    // Every file the program writes numbers them in order; nothing to look up.
    bool inOrder = true;
    for (size_t p = 0; p < records.size() && inOrder; ++p) inOrder = static_cast<size_t>(records[p]->id) == p;
    if (inOrder) return;
    ForEachRepeat(
        records,
        [&](size_t p) {
            const int32_t id = records[p]->id;
            return std::pair(KeyedHash::OfInt(static_cast<uint32_t>(id)),
                             [&records, id](uint32_t earlier) { return records[earlier]->id == id; });
        },
        [&](uint32_t first, size_t later) {
            warn(QStringLiteral("%1: the id of %2 as well; a save gives the %3 of both to the last %4 with that id")
                     .arg(Named(kind, later, records[later]->id), Named(kind, first, records[first]->id),
                          QLatin1String(children), QLatin1String(kind)));
        });
}

// The record under which its text must be unique: a model's brand, none
// for a plate or a brand's name.
const void* OwnerOf(const Brand&) { return nullptr; }
const void* OwnerOf(const Car&) { return nullptr; }
const void* OwnerOf(const CarModel& model) { return model.brand; }

std::u16string_view TextOf(const Brand& brand) { return brand.name; }
std::u16string_view TextOf(const CarModel& model) { return model.name; }
std::u16string_view TextOf(const Car& car) { return car.plate; }

// Records of one kind that hold the text of an earlier one under the same
// owner (a model's brand; none for the others).
template <class List>
void WarnOfRepeatedTexts(const List& records, const char* kind, const char* text, const char* where,
                         const std::function<void(const QString&)>& warn)
{
    ForEachRepeat(
        records,
        [&](size_t p) {
            const auto& record = *records[p];
            const void* owner = OwnerOf(record);
            const std::u16string_view value = TextOf(record);
            const uint64_t hash = HashOf(value) ^ KeyedHash::OfInt(reinterpret_cast<uintptr_t>(owner));
            return std::pair(hash, [&records, owner, value](uint32_t earlier) {
                return OwnerOf(*records[earlier]) == owner && SameText(TextOf(*records[earlier]), value);
            });
        },
        [&](uint32_t first, size_t later) {
            warn(QStringLiteral("%1: the %2 %3 of %4 as well%5")
                     .arg(Named(kind, later, records[later]->id), QLatin1String(text), Quoted(TextOf(*records[later])),
                          Named(kind, first, records[first]->id), QLatin1String(where)));
        });
}

}  // namespace

size_t WarnOfDoubts(const Database& db, const std::function<void(const QString& warning)>& warnOf)
{
    size_t count = 0;
    const std::function<void(const QString&)> warn = [&](const QString& warning) {
        ++count;
        warnOf(warning);
    };
    WarnOfSharedIds(db.brands, "brand", "models", warn);
    WarnOfSharedIds(db.models, "model", "cars", warn);
    for (size_t p = 0; p < db.cars.size(); ++p)
        if (db.cars[p]->id >= db.nextCarId)
            warn(QStringLiteral("%1: not below the next car id %2, which a new car would repeat")
                     .arg(Named("car", p, db.cars[p]->id))
                     .arg(db.nextCarId));
    WarnOfRepeatedTexts(db.cars, "car", "plate", "", warn);
    WarnOfRepeatedTexts(db.models, "model", "name", ", in the same brand", warn);
    WarnOfRepeatedTexts(db.brands, "brand", "name", "", warn);
    return count;
}
