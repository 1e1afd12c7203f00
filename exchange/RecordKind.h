#pragma once

// The kinds of record, in the order the formats list them: a format's
// tables of keys or tables per kind follow it.
enum class RecordKind { Brand, Model, Car };
