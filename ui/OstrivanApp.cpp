#include "ui/OstrivanApp.h"

#include "ui/MainDialog.h"
#include "ui/ProgramArguments.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramName.h"
#include "ui/Translations.h"

#include "version/Version.h"

#include <QApplication>

COstrivanApp theApp;

bool COstrivanApp::InitInstance(int& argc, char** argv, const ProgramArguments& arguments)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProgramName());
    InstallTranslations(application);
    QApplication::setApplicationVersion(QLatin1String(kOstrivanVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrivan.Ostrivan"));
    // Every window the program opens (the main one, its dialogs and
    // message boxes) shows it.
    QApplication::setWindowIcon(ProgramIcon());

    MainDialog dialog;
    // Once the window shows, so that a message about the file comes over it.
    if (!arguments.file.isEmpty())
        QMetaObject::invokeMethod(
            &dialog, [&] { dialog.OpenDatabaseFile(arguments.file); }, Qt::QueuedConnection);
    if (!arguments.server.isEmpty())
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                dialog.OpenFromServer({arguments.server, {}}, arguments.inventory);
            },
            Qt::QueuedConnection);
    dialog.exec();
    return false;
}
