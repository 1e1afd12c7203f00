#pragma once

#include <cstdint>

// 8-bit archive strings come from Windows programs that wrote them in the
// ANSI code page of Western Europe, Windows-1252. Bytes below 0x80 and from
// 0xA0 up are the same code points in Unicode; 0x80 to 0x9F hold the
// typographic extras (euro sign, quotes, dashes...). The five bytes that
// code page leaves undefined (81, 8D, 8F, 90, 9D) map to the control
// characters of the same value, as Windows' own conversion does.
char16_t WidenWindows1252(uint8_t byte);
