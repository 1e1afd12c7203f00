#include "ui/CarFinder.h"

#include "ui/Parallel.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace {
// Appends `text` folded code point by code point, so that both sides of a
// comparison fold alike and lengths need no second pass.
void AppendFolded(std::u16string& out, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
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
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

bool Contains(std::u16string_view text, const std::u16string& word) { return text.find(word) != text.npos; }
}  // namespace

std::vector<std::u16string> CarFinder::WordsOf(const QString& query)
{
    std::vector<std::u16string> words;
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
    modelText_ = {};
    lastWords_ = {};
    result_ = {};
}

void CarFinder::Build(const std::vector<Owned<Car>>& cars)
{
    Invalidate();
    std::unordered_map<const CarModel*, uint32_t> modelIndex;
    carStart_.reserve(cars.size() + 1);
    modelOf_.reserve(cars.size());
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
    built_ = true;
}

void CarFinder::Prepare(const std::vector<Owned<Car>>& cars)
{
    if (!built_) Build(cars);
}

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

    const auto matches = [&](size_t car) {
        const std::u16string_view text(carText_.data() + carStart_[car], carStart_[car + 1] - carStart_[car]);
        for (size_t w = 0; w < words.size(); ++w)
            if (!modelMatches[w][modelOf_[car]] && !Contains(text, words[w])) return false;
        return true;
    };

    // Each thread tests a part of the candidates; the parts join in order.
    const bool narrows = Narrows(words);
    const size_t candidates = narrows ? result_.size() : modelOf_.size();
    std::vector<std::vector<int32_t>> foundInPart(ThreadsFor(candidates));
    InParts(candidates, foundInPart.size(), [&](size_t part, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const size_t car = narrows ? static_cast<size_t>(result_[i]) : i;
            if (matches(car)) foundInPart[part].push_back(static_cast<int32_t>(car));
        }
    });
    std::vector<int32_t> found;
    if (foundInPart.size() == 1) {
        found = std::move(foundInPart.front());
    } else {
        size_t total = 0;
        for (const auto& part : foundInPart) total += part.size();
        found.reserve(total);
        for (const auto& part : foundInPart) found.insert(found.end(), part.begin(), part.end());
    }
    result_ = std::move(found);
    lastWords_ = words;
    haveResult_ = true;
    return result_;
}
