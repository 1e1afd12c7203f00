#pragma once

#include <QByteArrayView>
#include <QString>

// What an input looks like from its first bytes, so that one given where
// another kind is expected can say what it seems to be.
enum class InputKind { Other, Json, Inventory, CsvTable };

// How many first bytes SniffInput needs at most: a CSV heading is sought
// on the first line within them.
inline constexpr qsizetype kSniffBytes = 64 * 1024;

// The kind `start`, the first bytes of an input, looks like: JSON when its
// first byte other than white space (after a byte order mark) opens an
// object or an array; an inventory file when it begins with counters a
// .dat file can hold; a CSV table when its first line is the import header.
InputKind SniffInput(QByteArrayView start);

// What to add to the error of a CSV import of an input of `kind`, after
// "; " (empty when there is nothing to say).
QString ImportHint(InputKind kind);

// The same for an inventory that could not be loaded.
QString LoadHint(InputKind kind);
