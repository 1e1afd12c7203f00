#include "tool/Commands.h"

#include "tool/CommandChecks.h"
#include "tool/CommandLine.h"
#include "tool/CommandTable.h"
#include "tool/OutputLines.h"
#include "tool/ToolError.h"

#include "exchange/OutputBuffer.h"
#include "file/RestoredSaves.h"

#include <exception>

namespace {

// The last word of a failed run, each of its lines a message. When
// standard error itself fails there is nowhere left to say it; the exit
// status still tells.
void ReportError(QIODevice& err, const QString& line, const QStringList& continued = {})
{
    QByteArray lines = MessageLine(line);
    for (const QString& next : continued) lines += MessageLine(next);
    try {
        WriteAll(err, kStandardError, lines);
    } catch (const WriteError&) {
    }
}

// A write that standard output, standard error or an output file refused
// ends the command as a file error.
ExitCode RunWorded(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    try {
        const Invocation invocation = ParseCommandLine(arguments);
        RefuseToWriteIntoAnInput(invocation, out);
        return ToolCommandOf(invocation.command).run(invocation, out, err);
    } catch (const WriteError& error) {
        throw ToolError{error.message(), ExitCode::FileError};
    }
}

}  // namespace

int RunOstrivanDat(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    // A file rolled back from a killed save is said on standard error, once.
    SetRestoredSaveNotice([&err](const QString& sentence) { ReportError(err, sentence); });
    const struct Unset {
        ~Unset() { SetRestoredSaveNotice({}); }
    } unset;
    try {
        return static_cast<int>(RunWorded(arguments, out, err));
    } catch (const ToolError& error) {
        ReportError(err, error.message(), error.continued());
        return static_cast<int>(error.exitCode());
    } catch (const std::bad_alloc&) {
        ReportError(err, QStringLiteral("out of memory"));
        return static_cast<int>(ExitCode::FileError);
    } catch (const std::exception& error) {
        // Anything the core may throw in future still ends in one line and
        // a failure status rather than an abort.
        ReportError(err, QString::fromUtf8(error.what()));
        return static_cast<int>(ExitCode::FileError);
    }
}
