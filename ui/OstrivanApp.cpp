#include "ui/OstrivanApp.h"

#include <QApplication>

#include "ui/MainDialog.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramName.h"
#include "version/Version.h"

COstrivanApp theApp;

bool COstrivanApp::InitInstance(int& argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProgramName());
    QApplication::setApplicationVersion(QLatin1String(kOstrivanVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrivan.Ostrivan"));
    // Every window the program opens (the main one, its dialogs and
    // message boxes) shows it.
    QApplication::setWindowIcon(ProgramIcon());

    MainDialog dialog;
    dialog.exec();
    return false;
}
