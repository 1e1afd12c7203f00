#include "tool/CommandRuns.h"

#include "tool/FileFormats.h"
#include "tool/HelpText.h"
#include "tool/InputKind.h"
#include "tool/InventoryFile.h"
#include "tool/InventoryTable.h"
#include "tool/InventoryWarnings.h"
#include "tool/OutputLines.h"
#include "tool/Progress.h"
#include "tool/ServerCommands.h"
#include "tool/ToolError.h"

#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"
#include "exchange/FormatError.h"
#include "exchange/OutputBuffer.h"
#include "file/SystemPaths.h"
#include "version/Version.h"

#include <cstdint>
#include <optional>

namespace {

// As gzip does: bytes that are not text would only garble the terminal.
void RefuseBinaryOnATerminal(bool binary, QIODevice& out)
{
    if (binary && IsTerminal(out))
        throw ToolError{QStringLiteral("refusing to write binary data to a terminal; use -o FILE"), ExitCode::Usage};
}

CsvText DecodedCsv(const QByteArray& bytes)
{
    return DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// A CSV input, and what its first bytes look like, which a fault names.
struct CsvInput {
    CsvText text;
    InputKind kind = InputKind::Other;
};

ToolError CsvFault(const QString& path, const CsvError& error, InputKind kind)
{
    const QString hint = ImportHint(kind);
    return ToolError{QStringLiteral("%1:%2: %3%4")
                         .arg(NameOf(path))
                         .arg(error.line())
                         .arg(error.reason(), hint.isEmpty() ? QString() : QStringLiteral("; ") + hint)};
}

// An inventory file is no text: said so before its bytes fail to decode.
void RefuseInventory(const QString& path, InputKind kind)
{
    if (kind == InputKind::Inventory) throw ToolError{QStringLiteral("%1: %2").arg(NameOf(path), ImportHint(kind))};
}

// A pipe may never end (yes | ostrivan-dat import -): its header is checked
// as soon as its first line is in, and a wrong one ends the run there.
QByteArray ReadCsvInput(const QString& path, char delimiter, InputKind& kind)
{
    if (path != kStandardStream) return ReadInputFile(path);
    return ReadStandardInput([delimiter, &kind](const QByteArray& firstLine, const QByteArray& start) {
        kind = SniffInput(start);
        RefuseInventory(kStandardStream, kind);
        std::optional<CsvText> line;
        try {
            line.emplace(DecodedCsv(firstLine));
        } catch (const CsvError&) {
            return;  // cut inside a character, or no text: the whole decode says
        }
        CheckCsvHeading(*line, delimiter ? char16_t(delimiter) : HeadingDelimiter(*line));
    });
}

CsvInput ReadUtf8File(const QString& path, char delimiter)
{
    InputKind kind = InputKind::Other;
    try {
        const QByteArray bytes = ReadCsvInput(path, delimiter, kind);
        // A pipe may have brought too little at first to tell.
        kind = SniffInput(bytes);
        RefuseInventory(path, kind);
        return {DecodedCsv(bytes), kind};
    } catch (const CsvError& error) {
        throw CsvFault(path, error, kind);
    }
}

QString OutputName(const QString& target) { return target == kStandardStream ? kStandardOutput : target; }

// The inventory goes to -o, or back to the --into file; - is standard
// output. A long save to a file shows its progress on `err` unless `quiet`.
void Save(Database& db, const QString& target, QIODevice& out, QIODevice& err, bool quiet,
          const std::optional<FileIdentity>& unchangedSince = std::nullopt)
{
    if (target == kStandardStream) {
        WriteInventory(db, out);
        return;
    }
    Progress saving(err, QStringLiteral("saving"), !quiet);
    SaveInventory(db, target, unchangedSince, &saving);
}

// The lock of the inventory an import writes; standard output has none.
std::unique_ptr<InventoryLock> LockTarget(const QString& target)
{
    return target == kStandardStream ? nullptr : LockInventory(target);
}

// The summary line goes where the inventory does not.
void WriteSummary(const QString& target, QIODevice& out, QIODevice& err, const QString& line)
{
    if (target == kStandardStream)
        WriteLine(err, kStandardError, line);
    else
        WriteLine(out, line);
}

// The rejected rows and the numbers read as the dialogs read them, in the
// order of their lines.
QByteArray RowReport(const QString& name, const ImportResult& result)
{
    QByteArray report;
    auto rejected = result.rejected.begin();
    auto guessed = result.guessed.begin();
    while (rejected != result.rejected.end() || guessed != result.guessed.end()) {
        if (guessed != result.guessed.end() && (rejected == result.rejected.end() || guessed->line <= rejected->line)) {
            report += MessageLine(QStringLiteral("%1:%2: %3; --strict refuses it")
                                      .arg(name, QString::number(guessed->line), GuessedNumberText(*guessed)));
            ++guessed;
        } else {
            report += MessageLine(QStringLiteral("%1:%2: %3").arg(name).arg(rejected->line).arg(rejected->message));
            ++rejected;
        }
    }
    return report;
}

ExitCode ImportRows(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    const CsvInput input = ReadUtf8File(invocation.file, invocation.delimiter);
    const std::u16string_view csv = input.text;
    // Locked from before the inventory is read until it is written back, so
    // that two imports into it take turns and both keep their rows.
    const QString target = invocation.output.isEmpty() ? invocation.into : invocation.output;
    const auto lock = LockTarget(target);
    Database db;
    // What is written back replaces the very file that was read, or nothing:
    // a name another user points elsewhere meanwhile gets none of its rows.
    FileIdentity loaded;
    std::optional<FileIdentity> unchangedSince;
    if (!invocation.into.isEmpty()) {
        Progress loading(err, QStringLiteral("loading"), !invocation.quiet);
        LoadInventory(db, invocation.into, ExitCode::FileError, &loaded, &loading);
        if (target == invocation.into) unchangedSince = loaded;
    }

    const QString name = NameOf(invocation.file);
    ImportResult result;
    try {
        const char16_t delimiter = invocation.delimiter ? char16_t(invocation.delimiter) : HeadingDelimiter(csv);
        Progress progress(err, QStringLiteral("importing"), !invocation.quiet);
        result = ImportCsv(csv, db, invocation.strict ? CsvNumbers::Strict : CsvNumbers::AsTheDialogs, delimiter,
                           [&](size_t read, size_t of) { progress.Show(read, of); });
    } catch (const CsvError& error) {
        throw CsvFault(invocation.file, error, input.kind);
    }
    WriteAll(err, kStandardError, RowReport(name, result));

    Save(db, target, out, err, invocation.quiet, unchangedSince);
    const size_t rows = static_cast<size_t>(result.taken) + result.rejected.size();
    const size_t guessed = RowsGuessed(result);
    if (!invocation.quiet)
        WriteSummary(target, out, err,
                     QStringLiteral("%1: %2 of %3 rows taken%4; now %5")
                         .arg(OutputName(target))
                         .arg(result.taken)
                         .arg(rows)
                         .arg(guessed == 0 ? QString() : QStringLiteral(" (%1 with a number guessed)").arg(guessed))
                         .arg(QString::fromStdString(InventoryCounts(db))));
    return result.rejected.empty() ? ExitCode::Success : ExitCode::Faults;
}

// JSON and SQLite hold a whole inventory: it is rebuilt exactly, or refused
// with nothing written.
void ImportWhole(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    QByteArray bytes =
        ReadInputFile(invocation.file, invocation.from->writeAheadLog ? WriteAheadLog::Refused : WriteAheadLog::None);
    const auto lock = LockTarget(invocation.output);
    Database db;
    try {
        db = invocation.from->read(bytes);
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(NameOf(invocation.file), error.message())};
    }
    Save(db, invocation.output, out, err, invocation.quiet);
    if (!invocation.quiet)
        WriteSummary(
            invocation.output, out, err,
            QStringLiteral("%1: %2").arg(OutputName(invocation.output), QString::fromStdString(InventoryCounts(db))));
}

}  // namespace

ExitCode RunShow(const Invocation& invocation, QIODevice& out, QIODevice&)
{
    Database db;
    LoadInventoryInput(db, invocation.file, ExitCode::FileError);
    OutputBuffer buffer(out, kStandardOutput);
    WriteCarTable(db, buffer);
    return ExitCode::Success;
}

// A file that loads may still hold what no edit makes (see WarnOfDoubts):
// each is a warning on standard error, a fault only with --strict. The
// first few of each kind say enough; --all streams out every one.
ExitCode RunCheck(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    Database db;
    {
        Progress loading(err, QStringLiteral("loading"), !invocation.quiet);
        LoadInventoryInput(db, invocation.file, ExitCode::Faults, &loading);
    }
    const QString name = NameOf(invocation.file);
    OutputBuffer warnings(err, kStandardError);
    const size_t limit = invocation.all ? SIZE_MAX : kWarningsOfEachKind;
    const size_t count = WarnOfDoubts(db, limit, [&](const QString& warning) {
        warnings.Append(MessageLine(name + QStringLiteral(": ") + warning).toStdString());
        warnings.FlushIfFull();
    });
    warnings.Flush();
    const QString counts = QString::fromStdString(InventoryCounts(db));
    if (!invocation.quiet)
        WriteLine(out, count == 0 ? QStringLiteral("%1: sound: %2").arg(name, counts)
                                  : QStringLiteral("%1: loads, with %2 %3: %4")
                                        .arg(name)
                                        .arg(count)
                                        .arg(count == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"))
                                        .arg(counts));
    return count > 0 && invocation.strict ? ExitCode::Faults : ExitCode::Success;
}

// A lone surrogate has no UTF-8 form: the CSV gets U+FFFD, so two texts can
// become one and the export no longer imports back as it was. Each such
// cell is named, and the run ends with status 1. SQLite refuses such a text
// before it writes anything.
ExitCode RunExport(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    const bool toStandardOutput = invocation.output.isEmpty() || invocation.output == kStandardStream;
    RefuseBinaryOnATerminal(invocation.format->binary && toStandardOutput, out);
    // Rows streaming onto the terminal show how far it has come already,
    // and a line between them would garble them.
    const bool showProgress = !invocation.quiet && !(toStandardOutput && IsTerminal(out));
    Database db;
    {
        Progress loading(err, QStringLiteral("loading"), showProgress);
        LoadInventoryInput(db, invocation.file, ExitCode::FileError, &loading);
    }
    std::vector<InexactCell> inexact;
    const char delimiter = invocation.delimiter ? invocation.delimiter : ',';
    try {
        Progress progress(err, QStringLiteral("exporting"), showProgress);
        const uint64_t total = RecordsWritten(*invocation.format, db);
        const auto write = [&](OutputBuffer& buffer) {
            buffer.OnRecords([&](uint64_t records) { progress.Show(records, total); });
            inexact = invocation.format->write(db, buffer, delimiter);
        };
        if (toStandardOutput) {
            OutputBuffer buffer(out, kStandardOutput);
            write(buffer);
        } else {
            WriteOutputFile(invocation.output, [&](QIODevice& file) {
                OutputBuffer buffer(file, ShownWithEscapes(invocation.output));
                write(buffer);
            });
        }
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(NameOf(invocation.file), error.message())};
    }
    QByteArray report;
    for (const InexactCell& cell : inexact)
        report += MessageLine(QStringLiteral("%1: car %2: %3 holds a lone UTF-16 surrogate, written as U+FFFD")
                                  .arg(NameOf(invocation.file))
                                  .arg(cell.carId)
                                  .arg(QStringView(cell.column)));
    WriteAll(err, kStandardError, report);
    return inexact.empty() ? ExitCode::Success : ExitCode::Faults;
}

ExitCode RunImport(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    RefuseBinaryOnATerminal(invocation.output == kStandardStream, out);
    if (!invocation.from->read) return ImportRows(invocation, out, err);
    ImportWhole(invocation, out, err);
    return ExitCode::Success;
}

ExitCode RunPush(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    const QString summary =
        PushToServer(invocation.file, invocation.server, invocation.name, invocation.ifRevision, err, invocation.quiet);
    if (!invocation.quiet) WriteLine(out, summary);
    return ExitCode::Success;
}

// The inventory as the server has it, read whole before anything is
// written, and written as an import writes its output.
ExitCode RunPull(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    RefuseBinaryOnATerminal(invocation.output == kStandardStream, out);
    PulledInventory pulled = PullFromServer(invocation.server, invocation.name, err, invocation.quiet);
    const auto lock = LockTarget(invocation.output);
    Save(pulled.db, invocation.output, out, err, invocation.quiet);
    if (!invocation.quiet)
        WriteLine(err, kStandardError,
                  PullSummary(OutputName(invocation.output), invocation.server, invocation.name, pulled));
    return ExitCode::Success;
}

ExitCode RunInventories(const Invocation& invocation, QIODevice& out, QIODevice&)
{
    WriteAll(out, kStandardOutput, ServerInventories(invocation.server).toUtf8());
    return ExitCode::Success;
}

ExitCode RunHelp(const Invocation& invocation, QIODevice& out, QIODevice&)
{
    WriteAll(out, kStandardOutput, HelpText(invocation.helpTopic).toUtf8());
    return ExitCode::Success;
}

ExitCode RunVersion(const Invocation&, QIODevice& out, QIODevice&)
{
    WriteLine(out, QStringLiteral("ostrivan-dat %1 (%2)")
                       .arg(QLatin1String(kOstrivanVersion), QLatin1String(kOstrivanReleaseDate)));
    return ExitCode::Success;
}
