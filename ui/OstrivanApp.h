#pragma once

#include <QString>

struct ProgramArguments;

// The application: shows the main window and ends as soon as it closes.
class COstrivanApp {
public:
    // The whole run of the program: the main window, with the file or the
    // server inventory of `arguments` opened in it as Open and Open from
    // Server open them. Returns false: there is nothing to do once the
    // main window has closed.
    bool InitInstance(int& argc, char** argv, const ProgramArguments& arguments);
};

extern COstrivanApp theApp;
