#pragma once

#include <QString>

class QWidget;

// Asks for the password the server wants, masked as it is typed; `reason`
// is the refusal that says whose. Empty: the user cancelled.
QString AskPassword(QWidget* owner, const QString& reason);
