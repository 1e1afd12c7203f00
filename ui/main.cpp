#include "ui/LockWaitWindow.h"
#include "ui/OstrivanApp.h"
#include "ui/ProgramArguments.h"
#include "ui/ProgramName.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/PrintedText.h"

#include "file/CommandLine.h"
#include "file/FileSizeLimit.h"
#include "file/LockWait.h"
#include "file/RestoredSaves.h"
#include "file/SystemPaths.h"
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

// An argument as Qt reads its options from argv: in the system's 8-bit
// text, which on POSIX are the name's own bytes.
QByteArray ForQt(const QString& argument)
{
#ifdef Q_OS_WIN
    return argument.toLocal8Bit();
#else
    return SystemPath(argument);
#endif
}

// The answer to --help or --version; one that cannot be given says why.
int Answer(const QString& text)
{
    if (PrintText(stdout, text)) return EXIT_SUCCESS;
    std::fprintf(stderr, "ostrivan: standard output: cannot write: %s\n", std::strerror(errno));
    return EXIT_FAILURE;
}
}  // namespace

int main(int argc, char** argv)
{
    // Answered before looking for a display, so they work anywhere.
    const QStringList words = CommandLineArguments(argc, argv);
    const ProgramArguments arguments = ReadProgramArguments(words);
    switch (arguments.action) {
        case ProgramArguments::Action::PrintHelp:
            return Answer(ProgramHelp());
        case ProgramArguments::Action::PrintVersion:
            return Answer(QStringLiteral("ostrivan %1 (%2)\n")
                              .arg(QLatin1String(kOstrivanVersion), QLatin1String(kOstrivanReleaseDate)));
        case ProgramArguments::Action::UsageError:
            PrintText(stderr, arguments.error + u'\n');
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
    std::vector<QByteArray> qtWords;
    for (int i : arguments.qtArguments) qtWords.push_back(ForQt(words[i]));
    std::vector<char*> qtArgv{argv[0]};
    for (QByteArray& word : qtWords) qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    theApp.InitInstance(qtArgc, qtArgv.data(), arguments);
    return EXIT_SUCCESS;
}
