#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "Commands.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return RunOstrivanDat(QCoreApplication::arguments(), out, err);
}
