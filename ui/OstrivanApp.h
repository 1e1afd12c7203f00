#pragma once

#include <QString>

// The application: shows the main window and ends as soon as it closes.
class COstrivanApp {
public:
    // The whole run of the program: the main window, with `fileToOpen`
    // opened in it as Open opens a file (none: empty). Returns false: there
    // is nothing to do once the main window has closed.
    bool InitInstance(int& argc, char** argv, const QString& fileToOpen);
};

extern COstrivanApp theApp;
