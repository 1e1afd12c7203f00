#pragma once

#include <algorithm>
#include <cstddef>

// Room for one more element, growing geometrically, so that the push_back
// after it cannot fail: every allocation an edit or a load makes for a
// record comes before the record joins any list, so it joins all of its
// lists or none.
template <class List>
void MakeRoomForOne(List& list)
{
    if (list.size() == list.capacity()) list.reserve(std::max<size_t>(8, 2 * list.size()));
}
