#pragma once

#include "ui/InventoryLocation.h"

#include "exchange/PostgresConnection.h"

#include <QString>

#include <functional>

class QWidget;

// Runs `work` on a connection of its own to the server at `login`, in a
// worker thread, while the windows go on painting and take no input. After
// half a second a small modal window shows `doing` with a busy bar and
// Cancel, which asks the server to stop the work and waits for it to end.
// When the server asks for a password that no usual place gives, the user
// is asked for it (masked) and `login` keeps it. Returns false when the
// user cancelled (the work's outcome is dropped then); throws what the
// connection or `work` threw. `work` runs in the worker: it must touch
// nothing the window changes meanwhile.
bool RunAtServer(QWidget* owner, ServerLogin& login, const QString& doing,
                 const std::function<void(PostgresConnection&)>& work);
