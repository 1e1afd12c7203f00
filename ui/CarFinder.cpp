#include "ui/CarFinder.h"

#include "ui/Parallel.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Appends `text` folded code point by code point, so that both sides of a
// comparison fold alike and lengths need no second pass.
void AppendFolded(std::u16string& out, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        // A valid pair is folded as one code point; an unpaired surrogate passes through as a unit
        // of its own.
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        point = QChar::toCaseFolded(point);
        if (QChar::requiresSurrogates(point)) {
            out.push_back(QChar::highSurrogate(point));
            out.push_back(QChar::lowSurrogate(point));
        } else {
            out.push_back(static_cast<char16_t>(point));
        }
    }
}

void AppendNumber(std::u16string& out, int32_t number)
{
    // The longest int32_t, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

bool Contains(std::u16string_view text, const std::u16string& word) { return text.find(word) != text.npos; }

// Units after the last car's text, so that a car's text is read in whole
// blocks.
constexpr size_t kBlockUnits = 8;

// Whether the `size` units at `text`, which blocks may read past, hold
// `word` (not empty): eight places at once are tested for its first unit.
bool BlocksHold(const char16_t* text, size_t size, const std::u16string& word)
{
    if (word.size() > size) return false;
#if defined(__SSE2__)
    const size_t starts = size - word.size() + 1;
    const __m128i first = _mm_set1_epi16(static_cast<short>(word.front()));
    for (size_t block = 0; block < starts; block += kBlockUnits) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + block));
        // Two bits a unit, kept for the places the word fits after.
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, first)));
        if (starts - block < kBlockUnits) hits &= (1u << (2 * (starts - block))) - 1;
        for (; hits != 0; hits &= hits - 1, hits &= hits - 1) {
            const char16_t* at = text + block + static_cast<size_t>(std::countr_zero(hits)) / 2;
            if (std::equal(word.begin() + 1, word.end(), at + 1)) return true;
        }
    }
    return false;
#else
    return Contains(std::u16string_view(text, size), word);
#endif
}

// A bit that a text holding `unit` has among its marks: one of its own
// for a digit or a small letter (what folded ids, years and plates are
// made of), one shared by every 28th unit for the others.
constexpr unsigned kOwnBits = 36;
uint64_t UnitBit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return uint64_t{1} << (unit - u'0');
    if (unit >= u'a' && unit <= u'z') return uint64_t{1} << (10 + unit - u'a');
    return uint64_t{1} << (kOwnBits + unit % (64 - kOwnBits));
}

uint64_t UnitBits(std::u16string_view text)
{
    uint64_t bits = 0;
    for (char16_t unit : text) bits |= UnitBit(unit);
    return bits;
}
}  // namespace

std::vector<std::u16string> CarFinder::WordsOf(const QString& query)
{
    std::vector<std::u16string> words;
    // simplified() turns tabs and line breaks into blanks and merges runs, so "  AB1  1999 " gives
    // "ab1" and "1999". A blank query gives no words, which callers must catch before Find.
    for (const QString& word : query.simplified().split(u' ', Qt::SkipEmptyParts)) {
        std::u16string folded;
        AppendFolded(folded, std::u16string_view(reinterpret_cast<const char16_t*>(word.utf16()), word.size()));
        words.push_back(std::move(folded));
    }
    return words;
}

void CarFinder::Invalidate()
{
    built_ = false;
    haveResult_ = false;
    carText_ = {};
    carStart_ = {};
    modelOf_ = {};
    unitsOf_ = {};
    modelText_ = {};
    lastWords_ = {};
    result_ = {};
    next_ = {};
}

void CarFinder::Build(const std::vector<Owned<Car>>& cars)
{
    Invalidate();
    std::unordered_map<const CarModel*, uint32_t> modelIndex;
    carStart_.reserve(cars.size() + 1);
    modelOf_.reserve(cars.size());
    unitsOf_.reserve(cars.size());
    carText_.reserve(cars.size() * 24);
    for (const auto& car : cars) {
        carStart_.push_back(carText_.size());
        // Blanks separate the columns: no word holds one, so none matches
        // across two.
        AppendNumber(carText_, car->id);
        carText_.push_back(u' ');
        AppendNumber(carText_, car->year);
        carText_.push_back(u' ');
        AppendFolded(carText_, car->plate);
        unitsOf_.push_back(UnitBits(std::u16string_view(carText_).substr(carStart_.back())));

        const auto [found, added] = modelIndex.try_emplace(car->model, static_cast<uint32_t>(modelText_.size()));
        if (added) {
            std::u16string text;
            AppendFolded(text, car->model->brand->name);
            text.push_back(u' ');
            AppendFolded(text, car->model->name);
            modelText_.push_back(std::move(text));
        }
        modelOf_.push_back(found->second);
    }
    carStart_.push_back(carText_.size());
    carText_.append(kBlockUnits, u'\0');
    built_ = true;
}

void CarFinder::Prepare(const std::vector<Owned<Car>>& cars)
{
    if (!built_) Build(cars);
}

// After "ab", typing "ab1" narrows, because "ab" lies inside it; deleting back to "a" does not,
// and all cars are searched again.
bool CarFinder::Narrows(const std::vector<std::u16string>& words) const
{
    // Every car that matches `words` matches the previous words when each
    // previous word lies inside one of the new ones.
    return haveResult_ && std::all_of(lastWords_.begin(), lastWords_.end(), [&](const std::u16string& old) {
               return std::any_of(words.begin(), words.end(),
                                  [&](const std::u16string& word) { return Contains(word, old); });
           });
}

const std::vector<int32_t>& CarFinder::Find(const std::vector<Owned<Car>>& cars,
                                            const std::vector<std::u16string>& words)
{
    Prepare(cars);

    // Brand and model once per model and word.
    std::vector<std::vector<char>> modelMatches;
    modelMatches.reserve(words.size());
    for (const std::u16string& word : words) {
        std::vector<char> matches(modelText_.size());
        for (size_t m = 0; m < modelText_.size(); ++m) matches[m] = Contains(modelText_[m], word);
        modelMatches.push_back(std::move(matches));
    }

    // A car's text lacking a unit of a word cannot hold it; holding the
    // one unit of a word whose unit has a bit of its own, it does.
    std::vector<uint64_t> wordBits;
    std::vector<char> markedWhole;
    for (const std::u16string& word : words) {
        wordBits.push_back(UnitBits(word));
        markedWhole.push_back(word.size() == 1 && std::countr_zero(wordBits.back()) < int(kOwnBits));
    }
    const auto matches = [&](size_t car) {
        const char16_t* text = carText_.data() + carStart_[car];
        const size_t size = carStart_[car + 1] - carStart_[car];
        for (size_t w = 0; w < words.size(); ++w) {
            if (modelMatches[w][modelOf_[car]]) continue;
            if ((unitsOf_[car] & wordBits[w]) != wordBits[w]) return false;
            if (!markedWhole[w] && !BlocksHold(text, size, words[w])) return false;
        }
        return true;
    };

    // Each thread writes the cars it finds over the places of its part of
    // the candidates; the parts then move up behind one another. The
    // lists keep their memory from keystroke to keystroke: ten million
    // cars' worth, had anew, would cost more than finding them.
    const bool narrows = Narrows(words);
    const size_t candidates = narrows ? result_.size() : modelOf_.size();
    const size_t parts = ThreadsFor(candidates);
    next_.resize(candidates);
    std::vector<size_t> foundInPart(parts);
    InParts(candidates, parts, [&](size_t part, size_t from, size_t to) {
        int32_t* const first = next_.data() + from;
        int32_t* out = first;
        for (size_t i = from; i < to; ++i) {
            const size_t car = narrows ? static_cast<size_t>(result_[i]) : i;
            if (matches(car)) *out++ = static_cast<int32_t>(car);
        }
        foundInPart[part] = static_cast<size_t>(out - first);
    });
    size_t found = 0;
    for (size_t part = 0; part < parts; ++part) {
        const int32_t* first = next_.data() + candidates * part / parts;
        std::copy(first, first + foundInPart[part], next_.data() + found);
        found += foundInPart[part];
    }
    next_.resize(found);
    result_.swap(next_);
    lastWords_ = words;
    haveResult_ = true;
    return result_;
}
