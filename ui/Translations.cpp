/*
 * Loads translations for the current locale and installs those that are found; the application
 * owns them.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
void Install(QCoreApplication& application, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
}  // namespace

void InstallTranslations(QCoreApplication& application)
{
    Install(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Installed last because Qt searches the newest translator first, so the program's texts take
    // precedence over Qt's.
    Install(application, QStringLiteral("ostrivan"), QStringLiteral(":/translations"));
}
