#pragma once

// Registers the program's pictures (res/ostrivan.qrc), which live in a
// static library and would otherwise be left out by the linker.
void InitResources();
