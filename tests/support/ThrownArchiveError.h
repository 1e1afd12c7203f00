#pragma once

#include "data/ArchiveError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The ArchiveError an action threw, as tests check it. All empty when it
// threw none, so that an expected cause or offset then fails to match.
struct ThrownArchiveError {
    std::optional<ArchiveCause> cause;
    std::optional<uint64_t> offset;
    std::string message;  // its what()

    explicit operator bool() const { return cause.has_value(); }
};

// Runs `action` and catches the ArchiveError it throws; any other exception
// goes on to the caller.
ThrownArchiveError ArchiveErrorThrownBy(const std::function<void()>& action);
