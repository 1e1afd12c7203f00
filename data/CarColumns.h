#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The columns of the car list, in the order the window shows them. The file
// tool's table and its CSV use the same headings.
enum class CarColumn { Id, Brand, Model, Year, Plate };

inline constexpr size_t kCarColumnCount = 5;
inline constexpr std::array<std::u16string_view, kCarColumnCount> kCarColumnHeadings = {u"ID", u"Brand", u"Model",
                                                                                        u"Year", u"Plate no."};

constexpr std::u16string_view CarColumnHeading(CarColumn column) { return kCarColumnHeadings[size_t(column)]; }

// The model's door count: not a column of the list, but one of the CSV.
inline constexpr std::u16string_view kDoorCountHeading = u"Door count";
