#pragma once

#include "exchange/PostgresError.h"

// The server says which table or schema it refused; what the step asked of
// it, the right missing, the tool adds.
[[noreturn]] void ThrowWithRight(const PostgresError& error, const char* right);

// Runs `step`, which needs `right` ("INSERT on ostrivan.cars"); a refusal
// for want of a right names that right.
template <typename Step>
auto NeedingRight(const char* right, Step step)
{
    try {
        return step();
    } catch (const PostgresError& error) {
        if (error.sqlState() != "42501") throw;  // insufficient_privilege
        ThrowWithRight(error, right);
    }
}
