#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

// A wait for an inventory's lock (see InventoryLock), for a program that
// shows it. While another process holds the lock, the handler is called
// again and again (every few hundredths of a second) with who holds it
// and how long this wait has lasted; it returns false to give up. It is
// called once more with `over` set when the wait ends, however it ends.
struct LockWaitState {
    QString path;    // the inventory, as the caller named it
    QString holder;  // "ostrivan-dat (process 12 on host)", or "another program"
    std::chrono::milliseconds waited{0};
    bool over = false;
};
using LockWaitHandler = std::function<bool(const LockWaitState& state)>;

// Set once at start; none by default, and the wait is not shown.
void SetLockWaitHandler(LockWaitHandler handler);

// Thrown by InventoryLock, and so by SaveDatabaseFile, when the handler
// gave up the wait; nothing was written.
class LockWaitCancelled : public std::runtime_error {
public:
    explicit LockWaitCancelled(const QString& path);
};
