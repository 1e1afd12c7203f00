#include "tool/Commands.h"
#include "tool/StandardStream.h"

#include "data/Database.h"
#include "file/CommandLine.h"
#include "file/FileSizeLimit.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[])
{
    FailWritesPastTheFileSizeLimit();
    // The process ends after one command: the inventories it loaded need
    // not be taken apart first.
    Database::KeepMemoryUntilExit();
    // Before anything opens a file that could take a closed stream's number.
    const std::unique_ptr<QIODevice> out = OpenStandardStream(fileno(stdout));
    const std::unique_ptr<QIODevice> err = OpenStandardStream(fileno(stderr));
    QCoreApplication app(argc, argv);
    // Qt has taken the user's locale; the system's error texts stay English
    // like the tool's own, so that no message is half one language and half
    // another, and scripts read the same words everywhere. (Windows' C
    // library has no message locale: its texts are English already.)
#ifdef LC_MESSAGES
    std::setlocale(LC_MESSAGES, "C");
#endif
    UseStandardInputAsBytes();
    // On the descriptors, not on stdout and stderr: through the C library's
    // buffer a failed write would only show at exit, unchecked.
    return RunOstrivanDat(CommandLineArguments(argc, argv), *out, *err);
}
