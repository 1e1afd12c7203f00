#include "ui/ProgramIcon.h"

#include <QDirIterator>

QIcon ProgramIcon()
{
    // The resources hold the icon theme's layout, one folder per size.
    QIcon icon;
    QDirIterator drawings(QStringLiteral(":/icons/hicolor"), {QStringLiteral("ostrivan.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (drawings.hasNext()) icon.addFile(drawings.next());
    return icon;
}
