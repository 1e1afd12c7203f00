/*
 * Holds one lock wait handler for the whole process, passes a wait's state to it, and words the
 * error for a wait given up.
 */
#include "file/LockWait.h"

#include "file/SystemPaths.h"
#include "file/internal/LockWaitNotice.h"

namespace {
LockWaitHandler& Handler()
{
    static LockWaitHandler handler;
    return handler;
}
}  // namespace

void SetLockWaitHandler(LockWaitHandler handler) { Handler() = std::move(handler); }

// With no handler set this returns true, so the wait goes on.
bool TellLockWait(const LockWaitState& state) { return !Handler() || Handler()(state); }

LockWaitCancelled::LockWaitCancelled(const QString& path)
    : std::runtime_error(QStringLiteral("The wait for \u201c%1\u201d was cancelled; nothing was written.")
                             .arg(ShownPath(path))
                             .toStdString())
{
}
