/*
 * Ignores argc and argv, splits the process's own wide command line and copies each word before
 * their shared block is freed.
 */
#include "file/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

QStringList CommandLineArguments(int, const char* const*)
{
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(words[i]);
    ::LocalFree(words);
    return arguments;
}
