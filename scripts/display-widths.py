#!/usr/bin/env python3
"""Writes tool/DisplayWidthRanges.h: the code points a terminal shows two
columns wide or not at all, from the Unicode data of this Python.

Wide: East Asian Width W or F, and the CJK ranges whose unassigned code
points Unicode reserves as wide. None: non-spacing and enclosing marks,
format characters but the soft hyphen, controls, and the Hangul vowels
and final consonants that join the syllable before them. Unassigned code
points join the ranges around them, which keeps the table short.
Usage: scripts/display-widths.py > tool/DisplayWidthRanges.h
"""
import unicodedata

RESERVED_WIDE = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
JOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]


def width(cp):
    """2, 0 or 1; None where unassigned and so free to join a range."""
    if 0xD800 <= cp <= 0xDFFF:
        return 1  # a lone surrogate is shown as U+FFFD
    if any(a <= cp <= b for a, b in JOINING_JAMO):
        return 0
    if any(a <= cp <= b for a, b in RESERVED_WIDE):
        return 2
    c = chr(cp)
    category = unicodedata.category(c)
    if category == "Cn":
        return None
    if cp == 0xAD:
        return 1
    if category in ("Mn", "Me", "Cf", "Cc"):
        return 0
    return 2 if unicodedata.east_asian_width(c) in "WF" else 1


ranges = []
previous = 1
for cp in range(0x110000):
    w = width(cp)
    if w is None:
        continue
    if w != 1:
        if ranges and ranges[-1][2] == w and previous == w:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp, w])
    previous = w

print(f"""#pragma once

// Made by scripts/display-widths.py from Unicode {unicodedata.unidata_version}; do not edit.
// The code points shown other than one column wide, in ascending order.

#include "tool/DisplayWidth.h"

// clang-format off
inline constexpr WidthRange kWidthRanges[] = {{""")
for i in range(0, len(ranges), 3):
    row = ranges[i:i + 3]
    print("    " + " ".join(f"{{0x{a:05X}, 0x{b:05X}, {w}}}," for a, b, w in row))
print("""};
// clang-format on""")
