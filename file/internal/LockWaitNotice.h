#pragma once

#include "file/LockWait.h"

// Tells the handler set with SetLockWaitHandler how a wait goes; returns
// false when it gives the wait up. Without a handler the wait goes on.
bool TellLockWait(const LockWaitState& state);
