#include "OstrivanApp.h"

#include <QApplication>

#include "MainDialog.h"

COstrivanApp theApp;

bool COstrivanApp::InitInstance(int& argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrivan"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrivan.Ostrivan"));

    MainDialog dialog;
    dialog.exec();
    return false;
}
