#pragma once

#include <array>
#include <string_view>

// The columns of a car row, as export writes them and import reads them.
// Export puts the ID column first; import accepts it there and ignores it.
inline constexpr std::string_view kIdColumn = "ID";
inline constexpr std::array<std::string_view, 5> kCarColumns = {"Brand", "Model", "Door count", "Year", "Plate no."};
