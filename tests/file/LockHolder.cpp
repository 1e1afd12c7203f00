// Holds an inventory's lock in a process of its own until it is killed or
// its standard input ends: `lock_holder FILE [shared|saving]`, the last one
// in the middle of a save, half its new contents written. Says "held" once
// it holds it.

#include "file/FileReplacement.h"
#include "file/InventoryLock.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {
void Hold()
{
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    input.readAll();
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString path = arguments.value(1);
    const QString how = arguments.value(2);
    if (how == QLatin1String("saving")) {
        ReplaceFileContents(path, [](QIODevice& file) {
            file.write("half");
            Hold();
        });
        return 0;
    }
    const InventoryLock lock(
        path, InventoryLock::kPatience,
        how == QLatin1String("shared") ? InventoryLock::Mode::Shared : InventoryLock::Mode::Exclusive);
    Hold();
    return 0;
}
