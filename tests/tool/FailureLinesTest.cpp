#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Makes `folder` the process's standard input, as a handle of its own:
// QProcess opens only files for it.
void ReadFromFolder(QProcess& process, const QString& folder)
{
    process.setCreateProcessArgumentsModifier([folder](QProcess::CreateProcessArguments* arguments) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const HANDLE handle = ::CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(folder).utf16()),
                                            GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            &inherited, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        // The child has its own copy once started; this process's goes with the test.
        arguments->startupInfo->hStdInput = handle;
    });
}
#else
void ReadFromFolder(QProcess& process, const QString& folder) { process.setStandardInputFile(folder); }
#endif

// Each kind of error the commands can meet ends the run in its own line
// and its own status, never in the words kept for the unforeseen; a
// reason libpq gives in several lines keeps them, each said as the tool's.
TEST(FailureLines, EachKindOfErrorEndsTheRunInItsOwnLine)
{
    SampleFolder dir;
    const QString missing = dir.Path("missing.dat");
    const QString cut = dir.Write("cut.dat", "xyz");
    const QString json = dir.Write("cars.json", "\xFF");
    const QString csv = dir.Write("cars.csv", "Brand,Model,Door count,Year,Plate no.\r\nA,\"B,4,2001,P1\r\n");
    const QString out = dir.Path("out.dat");
    // A folder reads as no file does: the device underneath fails.
    const auto fromFolder = [&](QProcess& process) { ReadFromFolder(process, dir.Folder()); };
#ifdef _WIN32
    const QString folderReason;  // the C library's words, which vary
#else
    const QString folderReason = "Is a directory) at byte 0.\n";
#endif
    struct Case {
        const char* type;
        QStringList arguments;
        std::function<void(QProcess&)> prepare;
        int exitCode;
        QString line;  // all of standard error after the tool's name, or its start when it ends in the system's words
        int lines = 1;
    };
    const Case cases[] = {
        {"ToolError", {"frobnicate"}, {}, 2, "unknown command \"frobnicate\" (see ostrivan-dat --help)\n"},
        {"FileAccessError", {"show", missing}, {}, 3, missing + ": cannot open: No such file or directory\n"},
        {"ArchiveError", {"check", cut}, {}, 1, cut + ": The file ends inside the brand counter at byte 3.\n"},
        {"DeviceFailure", {"check", "-"}, fromFolder, 1, "standard input: The file could not be read (" + folderReason},
        {"FormatError", {"import", json, "-o", out}, {}, 3, json + ": the file is not UTF-8 (byte 0)\n"},
        {"CsvError", {"import", csv, "-o", out}, {}, 3, csv + ":2: a quoted field is not closed\n"},
#ifndef _WIN32
        // Windows has no full device to write to, nor libpq here.
        {"WriteError",
         {"show", dir.dat},
         [](QProcess& process) { process.setStandardOutputFile("/dev/full"); },
         3,
         "standard output: cannot write: No space left on device\n"},
        {"PostgresError",
         {"inventories", "host=/nonexistent dbname=x"},
         {},
         3,
         "host=/nonexistent dbname=x: cannot connect: connection to server on socket "
         "\"/nonexistent/.s.PGSQL.5432\" failed: No such file or directory\n" +
             Said("  Is the server running locally and accepting connections on that socket?\n"),
         2},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ToolRun run = RunToolProcess(c.arguments, c.prepare);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const QString err = QString::fromUtf8(run.err);
        EXPECT_TRUE(err.startsWith(Said(c.line))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), c.lines) << err.toStdString();
    }
}

}  // namespace
