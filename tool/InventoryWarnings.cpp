#include "tool/InventoryWarnings.h"

#include "tool/FirstSeen.h"

#include "data/KeyedHash.h"
#include "data/ShortTextHash.h"
#include "data/TextRules.h"
#include "exchange/Quoted.h"

#include <QStringList>

#include <array>
#include <thread>

namespace {

QString Named(const char* kind, size_t position, int32_t id)
{
    return QStringLiteral("%1 #%2 (id %3)").arg(QLatin1String(kind)).arg(position + 1).arg(id);
}

template <class List>
void WarnOfSharedIds(const List& records, const char* kind, const char* children, QStringList& warn)
{
    // Every file the program writes numbers them in order; nothing to look up.
    bool inOrder = true;
    for (size_t p = 0; p < records.size() && inOrder; ++p) inOrder = static_cast<size_t>(records[p]->id) == p;
    if (inOrder) return;
    ForEachRepeat(
        records.size(), [&](size_t, size_t p) { return KeyedHash::OfInt(static_cast<uint32_t>(records[p]->id)); },
        [&](size_t p, uint32_t earlier) { return records[earlier]->id == records[p]->id; },
        [&](uint32_t first, size_t later) {
            warn.append(
                QStringLiteral("%1: the id of %2 as well; a save gives the %3 of both to the last %4 with that id")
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
// owner (a model's brand; none for the others). `alsoLook(worker, p)` is
// called for each record while it is in the cache (see ForEachRepeat).
template <class List, class AlsoLook>
void WarnOfRepeatedTexts(const List& records, const char* kind, const char* text, const char* where, QStringList& warn,
                         const AlsoLook& alsoLook)
{
    ForEachRepeat(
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
        [&](uint32_t first, size_t later) {
            warn.append(QStringLiteral("%1: the %2 %3 of %4 as well%5")
                            .arg(Named(kind, later, records[later]->id), QLatin1String(text),
                                 Quoted(TextOf(*records[later])), Named(kind, first, records[first]->id),
                                 QLatin1String(where)));
        });
}

}  // namespace

size_t WarnOfDoubts(const Database& db, const std::function<void(const QString& warning)>& warn)
{
    // Each kind in a list of its own, so that they can be searched at once
    // and still be told in this order.
    enum Kind { kBrandIds, kModelIds, kCarIds, kPlates, kModelNames, kBrandNames, kKinds };
    std::array<QStringList, kKinds> found;
    // The plates, the most work, on this thread; the rest beside them.
    std::thread others([&] {
        WarnOfSharedIds(db.brands, "brand", "models", found[kBrandIds]);
        WarnOfSharedIds(db.models, "model", "cars", found[kModelIds]);
        const auto none = [](size_t, size_t) {};
        WarnOfRepeatedTexts(db.models, "model", "name", ", in the same brand", found[kModelNames], none);
        WarnOfRepeatedTexts(db.brands, "brand", "name", "", found[kBrandNames], none);
    });
    // The car ids are looked at while their plates are hashed: one pass
    // over the largest list.
    std::vector<std::vector<size_t>> lateIds(WorkersFor(db.cars.size()));
    WarnOfRepeatedTexts(db.cars, "car", "plate", "", found[kPlates], [&](size_t worker, size_t p) {
        if (db.cars[p]->id >= db.nextCarId) lateIds[worker].push_back(p);
    });
    for (const std::vector<size_t>& some : lateIds)
        for (const size_t p : some)
            found[kCarIds].append(QStringLiteral("%1: not below the next car id %2, which a new car would repeat")
                                      .arg(Named("car", p, db.cars[p]->id))
                                      .arg(db.nextCarId));
    others.join();
    size_t count = 0;
    for (const QStringList& kind : found) {
        for (const QString& warning : kind) warn(warning);
        count += kind.size();
    }
    return count;
}
