#include "ui/platform/ButtonImage.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

void SetButtonImage(QAbstractButton* button, const QString& resource)
{
    QIcon icon;
    const QPixmap picture(resource);
    if (!picture.isNull()) {
        icon.addPixmap(picture);
        // Shown on a screen scaled to 200 %. Added by hand: Qt looks for it
        // only when a scaled screen is there at load time.
        QString doubled = resource;
        doubled.insert(doubled.lastIndexOf(u'.'), QStringLiteral("@2x"));
        const QPixmap sharp(doubled);
        if (!sharp.isNull()) icon.addPixmap(sharp);
    }
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
}
