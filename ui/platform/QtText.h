#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// The inventory's UTF-16 texts as Qt's, straight from their code units: a
// record's compact text needs no std::u16string in between.
inline QStringView ViewOf(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())); }
inline QString ToQString(std::u16string_view text) { return ViewOf(text).toString(); }
