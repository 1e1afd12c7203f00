#pragma once

#include <string_view>

// What the user is told when an edit is refused. The dialogs show these;
// the CSV import reports a refused row with the same words.
inline constexpr std::u16string_view kMissingFieldMessage = u"Please fill in all required fields";
inline constexpr std::u16string_view kDuplicatePlateMessage = u"A car with this plate number already exists";
inline constexpr std::u16string_view kDuplicateModelMessage = u"A model with this name already exists";
