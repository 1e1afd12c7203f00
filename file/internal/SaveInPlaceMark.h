#pragma once

#include "file/internal/SaveTarget.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

// While a save overwrites a file in place, the file itself names the name
// it is saved by, in an extended attribute: its journal lies beside that
// name, and a load through another hard link of the file, in a folder of
// its own, finds it so. A file system without user attributes keeps no
// mark; such a load then finds what is there, as it always did.
inline constexpr char kSaveInPlaceMark[] = "user.ostrivan.saving-as";

// Marks the file open as `file`, which the target names, durably, before
// its overwrite begins.
void MarkSaveInPlace(const SaveTarget& target, int file);

// The save's mark goes once the overwrite is done or undone.
void UnmarkSaveInPlace(int file);

// The name, other than the target's own, that a save in place of the file
// the target names (with status `file`) was made by, while that name still
// names the same file; none when the file bears no such mark.
std::optional<QString> OtherNameSavedInPlace(const SaveTarget& target, const struct stat& file);
