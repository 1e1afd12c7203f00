#pragma once

#include <QString>

#include <string_view>

// A text of the layers below the window (they have no Qt, and the tool
// shares them in English) as the window shows it: in the user's language
// when it is one of those marked for translation, else as it is.
QString SharedText(std::u16string_view english);
QString SharedText(std::string_view english);
