#include "ui/CarSorter.h"

#include "ui/CarListModel.h"
#include "ui/Parallel.h"
#include "ui/RankSort.h"
#include "ui/platform/CollationKey.h"
#include "ui/platform/QtText.h"

#include <QCollator>
#include <QEventLoop>
#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>

namespace {
// Merges the sorted runs [from, middle) and [middle, to) of `rows` into the
// same places of `merged`, as the part `part` of `parts` equal parts of the
// result: each part finds where it starts in either run by a binary search,
// so the parts need nothing of one another. `before` is a strict total order.
template <class Before>
void MergePart(const std::vector<int32_t>& rows, std::vector<int32_t>& merged, size_t from, size_t middle, size_t to,
               size_t part, size_t parts, const Before& before)
{
    const size_t left = middle - from, right = to - middle;
    // How many of the first `taken` merged rows come from the left run.
    const auto fromLeft = [&](size_t taken) {
        size_t low = taken > right ? taken - right : 0, high = std::min(taken, left);
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (before(rows[from + mid], rows[middle + (taken - mid - 1)]))
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    };
    const size_t first = (to - from) * part / parts, last = (to - from) * (part + 1) / parts;
    const size_t leftFirst = fromLeft(first), leftLast = fromLeft(last);
    const auto at = [&rows](size_t index) { return rows.begin() + static_cast<std::ptrdiff_t>(index); };
    std::merge(at(from + leftFirst), at(from + leftLast), at(middle + (first - leftFirst)),
               at(middle + (last - leftLast)), merged.begin() + static_cast<std::ptrdiff_t>(from + first), before);
}

// Sorts `rows` by `before`, a strict total order that any number of threads
// may ask at once: each thread sorts its part, then neighbouring parts are
// merged in pairs until one is left, every merge cut into parts of its own
// so that all threads work until the last.
template <class Before>
void SortInParallel(std::vector<int32_t>& rows, const Before& before)
{
    const size_t threads = ThreadsFor(rows.size());
    size_t parts = threads;
    std::vector<size_t> bounds(parts + 1);
    for (size_t part = 0; part <= parts; ++part) bounds[part] = rows.size() * part / parts;
    InParts(parts, parts, [&](size_t part, size_t, size_t) {
        std::sort(rows.begin() + static_cast<std::ptrdiff_t>(bounds[part]),
                  rows.begin() + static_cast<std::ptrdiff_t>(bounds[part + 1]), before);
    });
    std::vector<int32_t> merged(rows.size());
    while (parts > 1) {
        const size_t pairs = parts / 2;
        const size_t piecesPerPair = std::max<size_t>(1, threads / pairs);
        InParts(pairs * piecesPerPair, pairs * piecesPerPair, [&](size_t piece, size_t, size_t) {
            const size_t pair = piece / piecesPerPair;
            MergePart(rows, merged, bounds[2 * pair], bounds[2 * pair + 1], bounds[2 * pair + 2], piece % piecesPerPair,
                      piecesPerPair, before);
        });
        if (parts % 2 == 1)
            std::copy(rows.begin() + static_cast<std::ptrdiff_t>(bounds[parts - 1]), rows.end(),
                      merged.begin() + static_cast<std::ptrdiff_t>(bounds[parts - 1]));
        rows.swap(merged);
        std::vector<size_t> fewer;
        for (size_t bound = 0; bound < parts; bound += 2) fewer.push_back(bounds[bound]);
        fewer.push_back(rows.size());
        bounds = std::move(fewer);
        parts = bounds.size() - 1;
    }
}

// Sorts `rows` by one number per row, `key(car)`; ties in file order. The
// numbers become ranks by their distance from the least (the greatest,
// descending), which keeps their order and fits 32 bits.
template <class Key>
void SortByNumber(const std::vector<Owned<Car>>& cars, std::vector<int32_t>& rows, bool descending, const Key& key)
{
    const size_t parts = ThreadsFor(rows.size());
    std::vector<int32_t> least(parts, std::numeric_limits<int32_t>::max());
    std::vector<int32_t> greatest(parts, std::numeric_limits<int32_t>::min());
    std::vector<uint32_t> ranks(rows.size());
    InParts(rows.size(), parts, [&](size_t part, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const int32_t value = key(*cars[static_cast<size_t>(rows[i])]);
            least[part] = std::min(least[part], value);
            greatest[part] = std::max(greatest[part], value);
            ranks[i] = static_cast<uint32_t>(value);
        }
    });
    // Unsigned differences: exact even from INT32_MIN to INT32_MAX.
    const auto low = static_cast<uint32_t>(*std::min_element(least.begin(), least.end()));
    const auto high = static_cast<uint32_t>(*std::max_element(greatest.begin(), greatest.end()));
    InParts(rows.size(), parts, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) ranks[i] = descending ? high - ranks[i] : ranks[i] - low;
    });
    SortByRank(rows, ranks);
}

// Sorts `rows` by a name of their cars' models, `nameOf(model)`, as the
// collator orders it; names it finds equal tie, in file order. A list holds
// few models: each is found in a small table of its own, their names are
// compared among themselves alone, and the cars are sorted by the rank.
template <class NameOf>
void SortByName(const std::vector<Owned<Car>>& cars, std::vector<int32_t>& rows, bool descending, const NameOf& nameOf)
{
    // Each row's model numbered as first met, by open addressing on its
    // address; cars of one model often come together, hence `last`.
    std::vector<uint32_t> ranks(rows.size());
    std::vector<const CarModel*> models;
    std::vector<const CarModel*> table(64);
    std::vector<uint32_t> numbers(table.size());
    const auto slotOf = [&](const CarModel* model) {
        const size_t mask = table.size() - 1;
        size_t slot = ((reinterpret_cast<uintptr_t>(model) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
        while (table[slot] != nullptr && table[slot] != model) slot = (slot + 1) & mask;
        return slot;
    };
    const CarModel* last = nullptr;
    uint32_t lastNumber = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CarModel* model = cars[static_cast<size_t>(rows[i])]->model;
        if (model != last) {
            size_t slot = slotOf(model);
            if (table[slot] == nullptr) {
                if (2 * (models.size() + 1) > table.size()) {
                    table.assign(2 * table.size(), nullptr);
                    numbers.resize(table.size());
                    for (uint32_t number = 0; number < models.size(); ++number) {
                        const size_t moved = slotOf(models[number]);
                        table[moved] = models[number];
                        numbers[moved] = number;
                    }
                    slot = slotOf(model);
                }
                table[slot] = model;
                numbers[slot] = static_cast<uint32_t>(models.size());
                models.push_back(model);
            }
            last = model;
            lastNumber = numbers[slot];
        }
        ranks[i] = lastNumber;
    }

    const QCollator collator{QLocale()};
    const auto compare = [&](uint32_t a, uint32_t b) {
        return collator.compare(ViewOf(nameOf(*models[a])), ViewOf(nameOf(*models[b])));
    };
    std::vector<uint32_t> byName(models.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return compare(a, b) < 0; });
    std::vector<uint32_t> rankOf(models.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && compare(byName[i - 1], byName[i]) != 0) ++rank;
        rankOf[byName[i]] = rank;
    }
    InParts(rows.size(), ThreadsFor(rows.size()), [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) ranks[i] = descending ? rank - rankOf[ranks[i]] : rankOf[ranks[i]];
    });
    SortByRank(rows, ranks);
}

// A plate's first ten code units as one number, ordered as the plates are
// by their code units, or equal: six bits a unit, the first the highest,
// and 0 past the plate's end. Blanks, hyphens, digits and capitals, what
// plates are made of, have a code each, so that plates of them up to ten
// long can be read back from their numbers; every other unit shares a code
// with those next to it, and plates alike in their codes are told apart in
// full.
class PlateCodes {
public:
    static constexpr size_t kUnits = 10;
    static constexpr unsigned kBits = 6;

    PlateCodes()
    {
        uint8_t code = 0;
        bool lastOwn = true;
        for (size_t unit = 0; unit < kAscii; ++unit) {
            const bool own =
                unit == u' ' || unit == u'-' || (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z');
            // A unit of its own gets a new code; the others one per stretch.
            if (own || lastOwn) ++code;
            codeOf_[unit] = code;
            if (own) unitOf_[code] = static_cast<char16_t>(unit);
            lastOwn = own;
        }
        above_ = static_cast<uint8_t>(code + 1);
    }

    // The number of `plate`; true if the plate can be read back from it.
    // A shared code ends the number: the units after it would not order
    // plates that differ within it.
    bool Encode(std::u16string_view plate, uint64_t& number) const
    {
        const size_t length = std::min(plate.size(), kUnits);
        bool whole = plate.size() <= kUnits;
        uint64_t packed = 0;
        size_t encoded = 0;
        while (encoded < length) {
            const char16_t unit = plate[encoded++];
            const uint8_t code = unit < kAscii ? codeOf_[unit] : above_;
            packed = packed << kBits | code;
            if (unitOf_[code] == 0) {
                whole = false;
                break;
            }
        }
        number = packed << (kBits * (kUnits - encoded));
        return whole;
    }

    // The plate of a number that Encode could read back, as code units;
    // returns how many.
    size_t Decode(uint64_t number, char16_t (&units)[kUnits]) const
    {
        size_t length = 0;
        for (size_t i = 0; i < kUnits; ++i) {
            const auto code = static_cast<uint8_t>(number >> (kBits * (kUnits - 1 - i)) & ((1u << kBits) - 1));
            if (code == 0) break;
            units[length++] = unitOf_[code];
        }
        return length;
    }

private:
    static constexpr size_t kAscii = 0x80;
    std::array<uint8_t, kAscii> codeOf_{};
    std::array<char16_t, 1 << kBits> unitOf_{};  // 0 where a code is shared
    uint8_t above_ = 0;                          // the code of every unit past ASCII
};

// Sorts `rows` by the plates' code units, ties in file order, and keeps the
// result only if the collator agrees with every pair of neighbours: a list
// so ordered is the one collator order there is. Plates of capitals, digits
// and blanks usually pass, in most languages; false leaves `rows` alone.
//
// The plates' numbers are radix sorted; only rows of equal numbers are
// compared, in full. Where the numbers hold whole plates, the neighbours
// are read back from them, not from cars all over memory.
bool SortByPlateCodeUnits(const std::vector<Owned<Car>>& cars, std::vector<int32_t>& rows, bool descending)
{
    const auto plateOf = [&](int32_t row) -> std::u16string_view { return cars[static_cast<size_t>(row)]->plate; };
    const size_t threads = ThreadsFor(rows.size());
    static const PlateCodes codes;
    constexpr uint64_t kAllBits = (uint64_t{1} << (PlateCodes::kBits * PlateCodes::kUnits)) - 1;
    std::vector<uint64_t> numbers(rows.size());
    std::atomic<bool> allWhole = true;
    InParts(rows.size(), threads, [&](size_t, size_t from, size_t to) {
        bool whole = true;
        for (size_t i = from; i < to; ++i) {
            whole = codes.Encode(plateOf(rows[i]), numbers[i]) && whole;
            if (descending) numbers[i] ^= kAllBits;
        }
        if (!whole) allWhole = false;
    });
    // Equal numbers, equal plates: the radix sort alone decides.
    const bool exact = allWhole;
    // `rows` is ascending: ties in the order of rows are ties in file order.
    SortByRank(rows, numbers);

    if (!exact) {
        const auto before = [&](int32_t a, int32_t b) {
            const int compared = plateOf(a).compare(plateOf(b));
            return compared != 0 ? (descending ? compared > 0 : compared < 0) : a < b;
        };
        // Each run of equal numbers is sorted by the part it begins in.
        InParts(rows.size(), threads, [&](size_t, size_t from, size_t to) {
            size_t i = from;
            while (i > 0 && i < to && numbers[i] == numbers[i - 1]) ++i;
            while (i < to) {
                size_t end = i + 1;
                while (end < rows.size() && numbers[end] == numbers[i]) ++end;
                if (end - i > 1)
                    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(i),
                              rows.begin() + static_cast<std::ptrdiff_t>(end), before);
                i = end;
            }
        });
    }

    std::atomic<bool> agreed = true;
    const QLocale locale;
    InParts(rows.size() > 0 ? rows.size() - 1 : 0, threads, [&](size_t, size_t from, size_t to) {
        const QCollator collator(locale);
        // The last two plates read back, each read once.
        char16_t units[2][PlateCodes::kUnits];
        size_t lengths[2] = {0, 0};
        size_t at[2] = {SIZE_MAX, SIZE_MAX};
        const auto plateAt = [&](size_t i) {
            const size_t slot = i % 2;
            if (at[slot] != i) {
                lengths[slot] = codes.Decode(descending ? numbers[i] ^ kAllBits : numbers[i], units[slot]);
                at[slot] = i;
            }
            return QStringView(units[slot], qsizetype(lengths[slot]));
        };
        for (size_t i = from; i < to && agreed.load(std::memory_order_relaxed); ++i) {
            const int32_t a = rows[i], b = rows[i + 1];
            int compared;
            if (!exact)
                compared = collator.compare(ViewOf(plateOf(a)), ViewOf(plateOf(b)));
            else if (numbers[i] == numbers[i + 1])
                continue;  // the same plate, and the radix sort is stable
            else
                compared = collator.compare(plateAt(i), plateAt(i + 1));
            if (compared == 0 ? a > b : (descending ? compared < 0 : compared > 0)) agreed = false;
        }
    });
    // Back to file order, which `rows` was in.
    if (!agreed) std::sort(rows.begin(), rows.end());
    return agreed;
}

void SortByPlate(const std::vector<Owned<Car>>& cars, std::vector<int32_t>& rows, bool descending)
{
    if (SortByPlateCodeUnits(cars, rows, descending)) return;

    // A collator per thread: one is not meant to be shared. A key has no
    // empty state, hence the optional.
    std::vector<std::optional<CollationKey>> keys(rows.size());
    const QLocale locale;
    InParts(rows.size(), ThreadsFor(rows.size()), [&](size_t, size_t from, size_t to) {
        const QCollator collator(locale);
        for (size_t i = from; i < to; ++i) {
            // The plate as it is in the record, not copied.
            const PlateText& plate = cars[static_cast<size_t>(rows[i])]->plate;
            keys[i].emplace(
                collator, QString::fromRawData(reinterpret_cast<const QChar*>(plate.data()), qsizetype(plate.size())));
        }
    });
    // Positions into `keys`, which follow `rows`.
    std::vector<int32_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    SortInParallel(order, [&keys, descending](int32_t a, int32_t b) {
        const int compared = keys[static_cast<size_t>(a)]->compare(*keys[static_cast<size_t>(b)]);
        return compared != 0 ? (descending ? compared > 0 : compared < 0) : a < b;
    });
    std::vector<int32_t> sorted(rows.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[static_cast<size_t>(order[i])];
    rows = std::move(sorted);
}
}  // namespace

std::vector<int32_t> SortCars(const std::vector<Owned<Car>>& cars, std::vector<int32_t> rows, int column,
                              Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    switch (column) {
        case CarListModel::IdColumn:
            SortByNumber(cars, rows, descending, [](const Car& car) { return car.id; });
            break;
        case CarListModel::YearColumn:
            SortByNumber(cars, rows, descending, [](const Car& car) { return car.year; });
            break;
        case CarListModel::BrandColumn:
            SortByName(cars, rows, descending,
                       [](const CarModel& model) -> const NameText& { return model.brand->name; });
            break;
        case CarListModel::ModelColumn:
            SortByName(cars, rows, descending, [](const CarModel& model) -> const NameText& { return model.name; });
            break;
        case CarListModel::PlateColumn:
            SortByPlate(cars, rows, descending);
            break;
        default:
            break;
    }
    return rows;
}

std::vector<int32_t> SortCarsKeepingEventsFlowing(const std::vector<Owned<Car>>& cars, std::vector<int32_t> rows,
                                                  int column, Qt::SortOrder order)
{
    // Shorter lists are sorted before the user could notice.
    constexpr size_t kRowsWorthAThread = 100'000;
    if (rows.size() < kRowsWorthAThread) return SortCars(cars, std::move(rows), column, order);
    QEventLoop waiting;
    std::thread sorter([&] {
        rows = SortCars(cars, std::move(rows), column, order);
        // Queued, so that it ends the loop even when the loop has not begun.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    sorter.join();
    return rows;
}

size_t SortedPlace(const std::vector<Owned<Car>>& cars, const std::vector<int32_t>& sorted, int32_t car, int column,
                   Qt::SortOrder order)
{
    // The order that SortCars makes: the column's values, numbers as they
    // are, texts as the collator compares them (the plates' code units are
    // only kept where it agrees), then the order of the file.
    const QCollator collator{QLocale()};
    const auto compare = [&](const Car& a, const Car& b) -> int {
        const auto numbers = [](int64_t x, int64_t y) { return x < y ? -1 : x > y ? 1 : 0; };
        switch (column) {
            case CarListModel::IdColumn:
                return numbers(a.id, b.id);
            case CarListModel::YearColumn:
                return numbers(a.year, b.year);
            case CarListModel::BrandColumn:
                return collator.compare(ViewOf(a.model->brand->name), ViewOf(b.model->brand->name));
            case CarListModel::ModelColumn:
                return collator.compare(ViewOf(a.model->name), ViewOf(b.model->name));
            case CarListModel::PlateColumn:
                return collator.compare(ViewOf(a.plate), ViewOf(b.plate));
            default:
                return 0;
        }
    };
    const Car& placed = *cars[static_cast<size_t>(car)];
    const auto before = std::partition_point(sorted.begin(), sorted.end(), [&](int32_t other) {
        const int compared = compare(*cars[static_cast<size_t>(other)], placed);
        if (compared != 0) return order == Qt::DescendingOrder ? compared > 0 : compared < 0;
        return other < car;
    });
    return static_cast<size_t>(before - sorted.begin());
}
