#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "data/Database.h"
#include "tool/Commands.h"
#include "file/FileSizeLimit.h"

int main(int argc, char* argv[])
{
    FailWritesPastTheFileSizeLimit();
    // The process ends after one command: the inventories it loaded need
    // not be taken apart first.
    Database::KeepMemoryUntilExit();
    QCoreApplication app(argc, argv);
    // On the descriptors, not on stdout and stderr: through the C library's
    // buffer a failed write would only show at exit, unchecked.
    QFile out;
    QFile err;
    out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered);
    return RunOstrivanDat(QCoreApplication::arguments(), out, err);
}
