#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QtGlobal>

#include "file/FileSizeLimit.h"
#include "ui/OstrivanApp.h"
#include "version/Version.h"

namespace {
// Without a display Qt would abort with a terse message; say what to do.
bool HasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
#else
    return true;
#endif
}
}  // namespace

int main(int argc, char** argv)
{
    // Answered before looking for a display, so it works anywhere.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const bool written =
            std::printf("ostrivan %s (%s)\n", kOstrivanVersion, kOstrivanReleaseDate) > 0 && std::fflush(stdout) == 0;
        return written ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "ostrivan: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or on a machine without one through a virtual display:\n"
                     "    xvfb-run %s\n",
                     argv[0]);
        return EXIT_FAILURE;
    }
    FailWritesPastTheFileSizeLimit();
    theApp.InitInstance(argc, argv);
    return EXIT_SUCCESS;
}
