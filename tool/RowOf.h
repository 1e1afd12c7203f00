#pragma once

#include <span>

// The row of a table of the tool's whose `key` member is `value`. The
// tables hold a row for every value; should one be missing, the first row
// stands in rather than nothing.
template <typename Row, typename Key>
const Row& RowOf(std::span<const Row> rows, Key Row::*key, Key value)
{
    for (const Row& row : rows)
        if (row.*key == value) return row;
    return rows.front();
}
