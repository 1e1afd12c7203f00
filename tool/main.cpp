#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

#include "Commands.h"

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // Past a file size limit a write then fails with EFBIG and is reported
    // like any failed write, instead of the signal ending the tool unheard.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    // On the descriptors, not on stdout and stderr: through the C library's
    // buffer a failed write would only show at exit, unchecked.
    QFile out;
    QFile err;
    out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered);
    return RunOstrivanDat(QCoreApplication::arguments(), out, err);
}
