// The load that ostrivan-dat check does, and nothing after it, in a process
// set up as the tool's: what bench/check-vs-load.sh holds check against.
//   ostrivan_tool_load_once <file>
#include "data/Database.h"
#include "tool/InventoryFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 64;
    }
    Database::KeepMemoryUntilExit();
    QCoreApplication app(argc, argv);
    Database db;
    try {
        LoadInventory(db, FromSystemPath(argv[1]), ExitCode::Faults);
    } catch (const ToolError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
