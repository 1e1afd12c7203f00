#pragma once

#include <QString>

class QAbstractButton;

// Puts the 16 x 16 PNG picture at `resource` (a resource path such as
// ":/icons/new.png") on `button`, with its 32 x 32 "@2x" drawing beside it
// for scaled screens. A picture that cannot be loaded leaves the
// button without one; nothing is reported.
void SetButtonImage(QAbstractButton* button, const QString& resource);
