#pragma once

// The application: shows the main window and ends as soon as it closes.
class COstrivanApp {
public:
    // The whole run of the program. Returns false: there is nothing to do
    // once the main window has closed.
    bool InitInstance(int& argc, char** argv);
};

extern COstrivanApp theApp;
