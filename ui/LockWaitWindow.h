#pragma once

#include "file/LockWait.h"

// Shows a wait for an inventory's lock once it has lasted half a second:
// a small window "Waiting for <holder> to finish with “NAME”…" with a
// Cancel button, modal, while the other windows go on painting; it goes
// when the wait is over. The program's handler for SetLockWaitHandler.
bool ShowLockWait(const LockWaitState& state);
