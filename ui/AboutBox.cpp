#include "ui/AboutBox.h"

#include "exchange/LibraryVersions.h"
#include "version/Version.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("AboutBox", text); }
}  // namespace

void ShowAboutBox(QWidget* parent)
{
    QString libraries = QStringLiteral("Qt %1").arg(QLatin1String(qVersion()));
    for (const LibraryVersion& library : ExchangeLibraryVersions())
        libraries += QStringLiteral("\n%1 %2").arg(library.name, library.version);
    const QString text = Tr("Ostrivan %1 (%2)\n"
                            "An inventory of cars: brands, models and cars.\n\n"
                            "Licence: MIT\n\n"
                            "Built on:\n%3")
                             .arg(QLatin1String(kOstrivanVersion), QLatin1String(kOstrivanReleaseDate), libraries);
    QMessageBox::about(parent, Tr("About Ostrivan"), text);
}
