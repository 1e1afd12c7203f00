#pragma once

#include <QString>

class QAbstractButton;

// Puts the 16 x 16 PNG picture at `resource` (a resource path such as
// ":/icons/new.png") on `button`. A picture that cannot be loaded leaves the
// button without one; nothing is reported.
void SetButtonImage(QAbstractButton* button, const QString& resource);
