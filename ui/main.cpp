#include "ui/LockWaitWindow.h"
#include "ui/OstrivanApp.h"
#include "ui/ProgramArguments.h"
#include "ui/ProgramName.h"
#include "ui/platform/MessageBox.h"

#include "file/FileSizeLimit.h"
#include "file/LockWait.h"
#include "file/RestoredSaves.h"
#include "version/Version.h"

#include <QApplication>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

bool Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, bytes.size(), stream) == size_t(bytes.size()) && std::fflush(stream) == 0;
}

// The answer to --help or --version; one that cannot be given says why.
int Answer(const QString& text)
{
    if (Print(stdout, text)) return EXIT_SUCCESS;
    std::fprintf(stderr, "ostrivan: standard output: cannot write: %s\n", std::strerror(errno));
    return EXIT_FAILURE;
}
}  // namespace

int main(int argc, char** argv)
{
    // Answered before looking for a display, so they work anywhere.
    const ProgramArguments arguments = ReadProgramArguments(argc, argv);
    switch (arguments.action) {
        case ProgramArguments::Action::PrintHelp:
            return Answer(ProgramHelp());
        case ProgramArguments::Action::PrintVersion:
            return Answer(QStringLiteral("ostrivan %1 (%2)\n")
                              .arg(QLatin1String(kOstrivanVersion), QLatin1String(kOstrivanReleaseDate)));
        case ProgramArguments::Action::UsageError:
            Print(stderr, arguments.error + u'\n');
            return 2;
        case ProgramArguments::Action::ShowWindow:
            break;
    }
    // A platform named on the command line (-platform offscreen) is Qt's to
    // find or refuse.
    if (!arguments.platformNamed && !HasDisplay()) {
        std::fprintf(stderr,
                     "ostrivan: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or on a machine without one through a virtual display:\n"
                     "    xvfb-run %s\n",
                     argv[0]);
        return EXIT_FAILURE;
    }
    FailWritesPastTheFileSizeLimit();
    SetRestoredSaveNotice([](const QString& sentence) {
        ShowMessageBox(QApplication::activeWindow(), sentence, ProgramName(), MessageBoxType::ExclamationOk);
    });
    SetLockWaitHandler(ShowLockWait);
    // Qt sees the program's name and its own options only: a file name
    // must not be taken for one of them.
    std::vector<char*> qtArgv{argv[0]};
    for (int i : arguments.qtArguments) qtArgv.push_back(argv[i]);
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    theApp.InitInstance(qtArgc, qtArgv.data(), arguments);
    return EXIT_SUCCESS;
}
