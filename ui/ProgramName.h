#pragma once

#include <QString>

// The program's name as the user sees it: in every caption and the
// application object.
inline QString ProgramName() { return QStringLiteral("Ostrivan"); }

// The caption of a window about the inventory `name` ("cars.dat"), and with
// `mark` after the name ("*" while there are unsaved changes).
inline QString CaptionAbout(const QString& name, const QString& mark = {})
{
    return name + mark + QStringLiteral(" - ") + ProgramName();
}
