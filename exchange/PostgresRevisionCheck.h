#pragma once

#include "exchange/PostgresConnection.h"

#include <QString>

#include <cstdint>

// Refuses a change made with --if-revision `expected` of an inventory that
// is at `revision` (0: not on the server), saying what happened since.
[[noreturn]] void RefuseRevision(const PostgresConnection& connection, const QString& name, int64_t revision,
                                 int64_t expected);
