#pragma once

#include "data/Records.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Finds the cars whose ID, brand, model, year or plate contain each word of
// a query, ignoring case (Unicode simple case folding). Each word may match
// a different column; no match spans two columns.
//
// Built for ten million cars: the folded text of every car sits in one
// buffer beside a mark of the units each car's text holds, so a word with
// a unit a car lacks passes it by, and a word of one digit or letter is
// found by the marks alone; brand and model are tested once per model
// rather than once per car, and
// a query that only narrows the previous one (a character typed) searches
// the previous result alone, on every core.
class CarFinder {
public:
    // The words of `query`: folded, split at blanks.
    static std::vector<std::u16string> WordsOf(const QString& query);

    // Forgets the index and the previous result, and frees their memory: the
    // cars have changed, or finding is over.
    void Invalidate();
    // Builds the index of `cars` now unless it is built; Find would do it.
    void Prepare(const std::vector<Owned<Car>>& cars);

    // Indices into `cars`, ascending, of the cars that match every word of
    // `words`, which must not be empty.
    const std::vector<int32_t>& Find(const std::vector<Owned<Car>>& cars, const std::vector<std::u16string>& words);

private:
    void Build(const std::vector<Owned<Car>>& cars);
    bool Narrows(const std::vector<std::u16string>& words) const;

    bool built_ = false;
    std::u16string carText_;                 // per car: id, year, plate, separated by blanks
    std::vector<size_t> carStart_;           // car i's text starts here; one more entry ends the last
    std::vector<uint32_t> modelOf_;          // per car: index into modelText_
    std::vector<uint64_t> unitsOf_;          // per car: UnitBit of every unit in its text
    std::vector<std::u16string> modelText_;  // per model: brand, blank, model

    bool haveResult_ = false;
    std::vector<std::u16string> lastWords_;
    std::vector<int32_t> result_;
    std::vector<int32_t> next_;  // the result being found, the memory of the one before
};
