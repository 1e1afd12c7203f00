#include "tool/InventoryWarnings.h"

#include "tool/FirstSeen.h"

#include "data/KeyedHash.h"
#include "data/ShortTextHash.h"
#include "data/TextRules.h"
#include "exchange/Quoted.h"

#include <QLocale>

#include <array>
#include <thread>
#include <utility>
#include <vector>

namespace {

QString Named(const char* kind, size_t position, int32_t id)
{
    return QStringLiteral("%1 #%2 (id %3)").arg(QLatin1String(kind)).arg(position + 1).arg(id);
}

// The warnings of one kind: how many there are, and the records of those
// told in full (a record and the first that it repeats; a late car id has
// itself in both), in list order. Their texts are made only as they are
// told, so that a file of millions costs no list of millions of lines.
struct Doubts {
    size_t count = 0;
    std::vector<std::pair<uint32_t, uint32_t>> told;  // first, later
    std::function<QString(uint32_t first, uint32_t later)> text;
};

template <class List>
void FindSharedIds(const List& records, const char* kind, const char* children, size_t limit, Doubts& doubts)
{
    doubts.text = [&records, kind, children](uint32_t first, uint32_t later) {
        return QStringLiteral("%1: the id of %2 as well; a save gives the %3 of both to the last %4 with that id")
            .arg(Named(kind, later, records[later]->id), Named(kind, first, records[first]->id),
                 QLatin1String(children), QLatin1String(kind));
    };
    // Every file the program writes numbers them in order; nothing to look up.
    bool inOrder = true;
    for (size_t p = 0; p < records.size() && inOrder; ++p) inOrder = static_cast<size_t>(records[p]->id) == p;
    if (inOrder) return;
    doubts.count = ForEachRepeat(
        records.size(), [&](size_t, size_t p) { return KeyedHash::OfInt(static_cast<uint32_t>(records[p]->id)); },
        [&](size_t p, uint32_t earlier) { return records[earlier]->id == records[p]->id; }, limit,
        [&](uint32_t first, uint32_t later) { doubts.told.emplace_back(first, later); });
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
// owner (a model's brand; none for the others). `alsoLook(worker, p)` is
// called for each record while it is in the cache (see ForEachRepeat).
template <class List, class AlsoLook>
void FindRepeatedTexts(const List& records, const char* kind, const char* text, const char* where, size_t limit,
                       Doubts& doubts, const AlsoLook& alsoLook)
{
    doubts.text = [&records, kind, text, where](uint32_t first, uint32_t later) {
        return QStringLiteral("%1: the %2 %3 of %4 as well%5")
            .arg(Named(kind, later, records[later]->id), QLatin1String(text), Quoted(TextOf(*records[later])),
                 Named(kind, first, records[first]->id), QLatin1String(where));
    };
    doubts.count = ForEachRepeat(
        records.size(),
        [&](size_t worker, size_t p) {
            alsoLook(worker, p);
            const void* owner = OwnerOf(*records[p]);
            const uint64_t text = ShortTextHash(TextOf(*records[p]));
            return owner == nullptr ? text : text ^ KeyedHash::OfInt(reinterpret_cast<uintptr_t>(owner));
        },
        [&](size_t p, uint32_t earlier) {
            return OwnerOf(*records[earlier]) == OwnerOf(*records[p]) &&
                   SameText(TextOf(*records[earlier]), TextOf(*records[p]));
        },
        limit, [&](uint32_t first, uint32_t later) { doubts.told.emplace_back(first, later); });
}

// "1,999,980": a count too long to read at a glance otherwise.
QString Grouped(size_t count)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(static_cast<qulonglong>(count));
}

}  // namespace

size_t WarnOfDoubts(const Database& db, size_t limit, const std::function<void(const QString& warning)>& warn)
{
    // Each kind on its own, so that they can be searched at once and still
    // be told in this order.
    enum Kind { kBrandIds, kModelIds, kCarIds, kPlates, kModelNames, kBrandNames, kKinds };
    std::array<Doubts, kKinds> found;
    // The plates, the most work, on this thread; the rest beside them.
    std::thread others([&] {
        FindSharedIds(db.brands, "brand", "models", limit, found[kBrandIds]);
        FindSharedIds(db.models, "model", "cars", limit, found[kModelIds]);
        const auto none = [](size_t, size_t) {};
        FindRepeatedTexts(db.models, "model", "name", ", in the same brand", limit, found[kModelNames], none);
        FindRepeatedTexts(db.brands, "brand", "name", "", limit, found[kBrandNames], none);
    });
    // The car ids are looked at while their plates are hashed: one pass
    // over the largest list. Each worker's stretch follows the one before
    // it, so the first `limit` of each hold the first `limit` of all.
    const size_t workers = WorkersFor(db.cars.size());
    std::vector<std::vector<uint32_t>> lateIds(workers);
    std::vector<size_t> lateCounts(workers, 0);
    FindRepeatedTexts(db.cars, "car", "plate", "", limit, found[kPlates], [&](size_t worker, size_t p) {
        if (db.cars[p]->id < db.nextCarId) return;
        if (++lateCounts[worker] <= limit) lateIds[worker].push_back(static_cast<uint32_t>(p));
    });
    Doubts& carIds = found[kCarIds];
    for (size_t worker = 0; worker < workers; ++worker) {
        carIds.count += lateCounts[worker];
        for (const uint32_t p : lateIds[worker])
            if (carIds.told.size() < limit) carIds.told.emplace_back(p, p);
    }
    carIds.text = [&db](uint32_t, uint32_t p) {
        return QStringLiteral("%1: not below the next car id %2, which a new car would repeat")
            .arg(Named("car", p, db.cars[p]->id))
            .arg(db.nextCarId);
    };
    others.join();
    size_t count = 0;
    for (const Doubts& kind : found) {
        for (const auto& [first, later] : kind.told) warn(kind.text(first, later));
        if (kind.count > kind.told.size())
            warn(QStringLiteral("\u2026 and %1 more like it").arg(Grouped(kind.count - kind.told.size())));
        count += kind.count;
    }
    return count;
}
