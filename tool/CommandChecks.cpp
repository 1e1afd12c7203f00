/*
 * Checks the option values that depend on the command and writes the results into the Invocation.
 * ParseCommandLine runs these checks through the command's table row, after it has filled in the
 * operand, the plain flags, -o and --into, and they rely on those fields. Within a check the order
 * matters: the format is settled before the delimiter, which only CSV takes. The first fault ends
 * the run through UsageError, so later steps can assume the earlier ones held.
 * RefuseToWriteIntoAnInput stands apart, as it needs the opened output stream and not just the
 * command line.
 */
#include "tool/CommandChecks.h"

#include "tool/CommandTable.h"
#include "tool/FileFormats.h"
#include "tool/UsageError.h"

#include "exchange/InventoryName.h"
#include "exchange/PostgresSchema.h"
#include "file/FileIdentity.h"

#include <QFileDevice>
#include <QFileInfo>

namespace {

QString CommandName(Command command) { return QLatin1String(ToolCommandOf(command).name); }

// Two paths name one file when both exist and are the same file (also
// through a link), or when neither exists and they are the same path.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    // Identity sees through links and different spellings, but only for files that exist. If
    // either one is missing, the absolute paths are compared as text, which catches a new file
    // named both as "x.dat" and "./x.dat" only as far as absoluteFilePath tidies them.
    if (IdentityOfFile(a) && IdentityOfFile(b)) return SameExistingFile(a, b);
    return x.absoluteFilePath() == y.absoluteFilePath();
}

void RefuseToReplaceTheInput(const Invocation& invocation)
{
    // An empty output or "-" is no path to compare. Only the operand is checked, not --into:
    // writing back to the --into inventory is allowed, even when -o names it.
    if (!invocation.output.isEmpty() && invocation.output != kStandardStream && !invocation.file.isEmpty() &&
        invocation.file != kStandardStream && SameFile(invocation.output, invocation.file))
        UsageError(QStringLiteral("the output \"%1\" would replace the input file").arg(invocation.output));
}

// Null means the option was not given, which leaves the default to the caller; a name that is not
// known never comes back as null.
const FileFormat* ReadFormat(const ParsedOptions& options, Option option)
{
    if (!options.IsSet(option)) return nullptr;
    const FileFormat* format = FormatNamed(options.Value(option));
    if (!format) UsageError(QStringLiteral("unknown format \"%1\": %2").arg(options.Value(option), FormatList()));
    return format;
}

// -d, for CSV only: '\0' when not given.
char ReadDelimiter(const ParsedOptions& options, const Invocation& invocation, const FileFormat* format)
{
    if (!options.IsSet(Option::Delimiter)) return '\0';
    // Formats are compared by address, so `format` must be a row that the format table itself
    // hands out, and must be settled before this call.
    if (format != FormatNamed(u"csv"))
        UsageError(QStringLiteral("%1 --delimiter applies to CSV only").arg(CommandName(invocation.command)));
    const QString name = options.Value(Option::Delimiter);
    if (const std::optional<char> delimiter = DelimiterNamed(name)) return *delimiter;
    // The function ends here without a value, so it depends on UsageError not returning.
    UsageError(QStringLiteral("unknown delimiter \"%1\": %2").arg(name, DelimiterChoices()));
}

void ReadInventoryName(const ParsedOptions& options, Invocation& invocation)
{
    invocation.name = options.Value(Option::As);
    // A missing --as and an empty one are treated alike.
    if (invocation.name.isEmpty())
        UsageError(QStringLiteral("%1 needs --as NAME").arg(CommandName(invocation.command)));
    // Refused before any server is asked, which would only say its index
    // cannot take the name.
    const QString fault = InventoryNameFault(invocation.name);
    if (!fault.isEmpty()) UsageError(QStringLiteral("--as %1: %2").arg(Quoted(invocation.name), fault));
}

}  // namespace

void ValidateExport(const ParsedOptions& options, Invocation& invocation)
{
    invocation.format = ReadFormat(options, Option::Format);
    // The first row of the format table is the default, so reordering that table changes what a
    // plain export writes.
    if (!invocation.format) invocation.format = &FileFormats().front();
    invocation.delimiter = ReadDelimiter(options, invocation, invocation.format);
    RefuseToReplaceTheInput(invocation);
}

void ValidateImport(const ParsedOptions& options, Invocation& invocation)
{
    // Null here means that --from was absent, and the next two steps fill it in: first by the
    // file's name, then CSV. Standard input has no name to tell by, so "import - --into a.dat"
    // goes straight to CSV.
    invocation.from = ReadFormat(options, Option::From);
    // CSV, as import always read, unless the name or --from says otherwise.
    if (!invocation.from && invocation.file != kStandardStream) invocation.from = FormatToldByName(invocation.file);
    if (!invocation.from) invocation.from = FormatNamed(u"csv");
    if (invocation.output.isEmpty() && invocation.into.isEmpty())
        UsageError(QStringLiteral("import needs -o OUT.dat or --into EXISTING.dat"));
    // A format with a `read` function rebuilds a whole inventory and has no rows to add; CSV is
    // told by having none, the same test RunImport uses to choose its path.
    if (!invocation.into.isEmpty() && invocation.from->read)
        UsageError(QStringLiteral("import --into takes CSV rows; a %1 file is a whole inventory: use -o")
                       .arg(FromLatin1(invocation.from->name)));
    if (invocation.strict && invocation.from->read)
        UsageError(QStringLiteral("import --strict applies to CSV rows only"));
    invocation.delimiter = ReadDelimiter(options, invocation, invocation.from);
    RefuseToReplaceTheInput(invocation);
}

void ValidatePush(const ParsedOptions& options, Invocation& invocation)
{
    invocation.server = options.Value(Option::To);
    if (invocation.server.isEmpty()) UsageError(QStringLiteral("push needs --to CONNINFO"));
    ReadInventoryName(options, invocation);
    // Without the option ifRevision stays empty, which differs from 0, a revision that can be
    // asked for.
    if (!options.IsSet(Option::IfRevision)) return;
    const QString given = options.Value(Option::IfRevision);
    bool number = false;
    const qint64 revision = given.toLongLong(&number);
    // "5x" fails the conversion and "-1" the range. The test for empty text comes before front(),
    // which needs at least one character.
    if (!number || revision < 0 || given.isEmpty() || !given.front().isDigit())  // toLongLong takes "+1" and " 1"
        UsageError(QStringLiteral("--if-revision takes a revision, a whole number from 0, not \"%1\"").arg(given));
    invocation.ifRevision = revision;
}

void ValidatePull(const ParsedOptions& options, Invocation& invocation)
{
    // "-" passes, so standard output has to be asked for by name.
    if (invocation.output.isEmpty()) UsageError(QStringLiteral("pull needs -o FILE.dat"));
    ReadInventoryName(options, invocation);
}

void RefuseToWriteIntoAnInput(const Invocation& invocation, QIODevice& out)
{
    // Standard output has no path here, so the open handle is compared with the inputs, which also
    // catches a shell redirection. A stream that is no file device, such as ClosedStream, has no
    // handle and passes.
    const auto* file = qobject_cast<QFileDevice*>(&out);
    if (file == nullptr || file->handle() < 0) return;
    for (const QString& input : {invocation.file, invocation.into})
        if (!input.isEmpty() && input != kStandardStream && IsOpenFile(file->handle(), input))
            UsageError(QStringLiteral("standard output would write into the input file \"%1\"").arg(input));
}
