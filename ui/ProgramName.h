#pragma once

#include <QString>

// The program's name as the user sees it: in every caption, the question
// about unsaved changes, and the application object.
inline QString ProgramName() { return QStringLiteral("Ostrivan"); }
