/*
 * Passes each argument through FromSystemPath, in order, the program's name included.
 */
#include "file/CommandLine.h"
#include "file/SystemPaths.h"

QStringList CommandLineArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << FromSystemPath(argv[i]);
    return arguments;
}
