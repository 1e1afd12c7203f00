#include "ButtonImage.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

void SetButtonImage(QAbstractButton* button, const QString& resource)
{
    const QPixmap picture(resource);
    button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    button->setIconSize(QSize(16, 16));
}
