#pragma once

#include "data/CarColumns.h"

#include <array>
#include <string>
#include <string_view>

// The columns of a car row, as export writes them and import reads them:
// the car list's, with the model's door count after the model. Export puts
// the ID column first; import accepts it there and ignores it.
inline constexpr std::u16string_view kIdColumn = CarColumnHeading(CarColumn::Id);
inline constexpr std::array<std::u16string_view, 5> kCarColumns = {
    CarColumnHeading(CarColumn::Brand), CarColumnHeading(CarColumn::Model), kDoorCountHeading,
    CarColumnHeading(CarColumn::Year), CarColumnHeading(CarColumn::Plate)};

// The words one after the other with `separator` between them, as a header
// line or a sentence names the columns.
template <size_t N>
std::u16string Joined(const std::array<std::u16string_view, N>& words, std::u16string_view separator)
{
    std::u16string joined;
    for (size_t i = 0; i < N; ++i) (joined += i ? separator : u"") += words[i];
    return joined;
}
