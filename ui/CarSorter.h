#pragma once

#include "data/Records.h"

#include <Qt>

#include <cstdint>
#include <vector>

// The order of the car list sorted by one of its columns: ids and years as
// numbers, brands, models and plates as the user's language orders them
// (QCollator); cars of equal values keep their order in the file.
//
// Built for ten million cars: ids, years, brands and models become small
// ranks (brands and models ordered once per model, not once per car) that a
// radix sort puts in order, and plates are sorted on every core: by their
// code units where the collator agrees with the result, else by its keys.

// `rows` (indices into `cars`, ascending) in the order of `column`.
std::vector<int32_t> SortCars(const std::vector<Owned<Car>>& cars, std::vector<int32_t> rows, int column,
                              Qt::SortOrder order);

// The same; a long list is sorted on another thread while this one goes on
// with its events but the user's input, which waits: the window paints,
// and nothing changes the cars meanwhile.
std::vector<int32_t> SortCarsKeepingEventsFlowing(const std::vector<Owned<Car>>& cars, std::vector<int32_t> rows,
                                                  int column, Qt::SortOrder order);

// Where car `car` (an index into `cars`) stands in the order of `column`
// among `sorted`, rows in that order that do not hold it: as many rows as
// come before it. A few comparisons, not a sort.
size_t SortedPlace(const std::vector<Owned<Car>>& cars, const std::vector<int32_t>& sorted, int32_t car, int column,
                   Qt::SortOrder order);
