#pragma once

#include "exchange/PostgresPull.h"

#include <QString>

#include <optional>

class QWidget;

// What to do when Save found another desk's push on the server.
enum class ServerConflictAnswer { SaveAsFile, Replace, Cancel };

// Asks it, naming who pushed and when (`theirs`; none: removed).
// `named`: the inventory was saved to that name for the first time, so
// what is there is not a later revision of it.
ServerConflictAnswer AskAboutTheirPush(QWidget* owner, const QString& name,
                                       const std::optional<InventorySummary>& theirs, bool named);
