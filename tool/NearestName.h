#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Of `names`, the one `typed` most likely meant: the fewest letters
// inserted, dropped, changed or swapped with their neighbour, and no more
// than a slip of the keyboard (two, and one in three letters typed). The
// first in `names` on a tie; nothing when none is that close.
std::optional<QString> NearestName(const QString& typed, const QStringList& names);

// "; did you mean NAME?", to follow the words that refuse what was typed;
// nothing without a name.
QString DidYouMean(const std::optional<QString>& name);
