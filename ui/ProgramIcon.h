#pragma once

#include <QIcon>

// The application icon with every size drawn of it (16 to 256 pixels), so
// the desktop shows a drawing made for each place (the task bar, the
// window switcher) rather than one scaled down from 256 pixels.
QIcon ProgramIcon();
