/*
 * Gathers the program's version and those of its libraries into one translated text and shows it
 * in a modal box, returning once the user closes it.
 */
#include "ui/AboutBox.h"

#include "exchange/LibraryVersions.h"
#include "version/Version.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowAboutBox(QWidget* parent)
{
    // qVersion() tells the Qt loaded at run time, which can differ from the one compiled against.
    QString libraries = QStringLiteral("Qt %1").arg(QLatin1String(qVersion()));
    for (const LibraryVersion& library : ExchangeLibraryVersions())
        libraries += QStringLiteral("\n%1 %2").arg(library.name, library.version);
    // The text is translated before the values go in, so a translation has to keep the places %1
    // to %3.
    const QString text = QCoreApplication::translate("AboutBox",
                                                     "Ostrivan %1 (%2)\n"
                                                     "An inventory of cars: brands, models and cars.\n\n"
                                                     "Licence: MIT\n\n"
                                                     "Built on:\n%3")
                             .arg(QLatin1String(kOstrivanVersion), QLatin1String(kOstrivanReleaseDate), libraries);
    QMessageBox::about(parent, QCoreApplication::translate("AboutBox", "About Ostrivan"), text);
}
