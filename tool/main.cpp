#include <QCoreApplication>
#include <cstdio>

#include "file/FileSizeLimit.h"
#include "tool/Commands.h"
#include "tool/StandardStream.h"

int main(int argc, char* argv[])
{
    FailWritesPastTheFileSizeLimit();
    // Before anything opens a file that could take a closed stream's number.
    const std::unique_ptr<QIODevice> out = OpenStandardStream(fileno(stdout));
    const std::unique_ptr<QIODevice> err = OpenStandardStream(fileno(stderr));
    QCoreApplication app(argc, argv);
    // On the descriptors, not on stdout and stderr: through the C library's
    // buffer a failed write would only show at exit, unchecked.
    return RunOstrivanDat(QCoreApplication::arguments(), *out, *err);
}
