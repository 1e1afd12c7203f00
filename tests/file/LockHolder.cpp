// Holds an inventory's lock in a process of its own until it is killed or
// its standard input ends: `lock_holder FILE [shared]`. Says "held" once it
// holds it.

#include "file/InventoryLock.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool shared = arguments.size() > 2 && arguments[2] == QLatin1String("shared");
    const InventoryLock lock(arguments.value(1), InventoryLock::kPatience,
                             shared ? InventoryLock::Mode::Shared : InventoryLock::Mode::Exclusive);
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    input.readAll();
    return 0;
}
