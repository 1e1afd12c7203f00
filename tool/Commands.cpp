#include "Commands.h"

#include <exception>

#include "CommandLine.h"
#include "CsvExport.h"
#include "CsvImport.h"
#include "CsvReader.h"
#include "InventoryFile.h"
#include "InventoryTable.h"
#include "JsonExport.h"
#include "ToolError.h"
#include "Version.h"

namespace {

const QString kStandardOutput = QStringLiteral("standard output");
const QString kStandardError = QStringLiteral("standard error");

void WriteLine(QIODevice& out, const QString& line) { WriteAll(out, kStandardOutput, (line + u'\n').toUtf8()); }

// The last word of a failed run. When standard error itself fails there is
// nowhere left to say it; the exit status still tells.
void ReportError(QIODevice& err, const QString& line)
{
    try {
        WriteAll(err, kStandardError, (line + u'\n').toUtf8());
    } catch (const ToolError&) {
    }
}

void Show(const Invocation& invocation, QIODevice& out)
{
    Database db;
    LoadInventory(db, invocation.file, ExitCode::FileError);
    OutputBuffer buffer(out, kStandardOutput);
    WriteCarTable(db, buffer);
}

void Check(const Invocation& invocation, QIODevice& out)
{
    Database db;
    LoadInventory(db, invocation.file, ExitCode::Faults);
    WriteLine(out, QStringLiteral("%1: sound: %2").arg(invocation.file, QString::fromStdString(InventoryCounts(db))));
}

// Returns the cells the format could not carry exactly; JSON carries all.
std::vector<InexactCell> WriteExport(const Database& db, ExportFormat format, OutputBuffer& buffer)
{
    if (format == ExportFormat::Csv) return WriteCsv(db, buffer);
    WriteJson(db, buffer);
    return {};
}

// A lone surrogate has no UTF-8 form: the CSV gets U+FFFD, so two texts can
// become one and the export no longer imports back as it was. Each such
// cell is named, and the run ends with status 1.
ExitCode Export(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    Database db;
    LoadInventory(db, invocation.file, ExitCode::FileError);
    std::vector<InexactCell> inexact;
    if (invocation.output.isEmpty()) {
        OutputBuffer buffer(out, kStandardOutput);
        inexact = WriteExport(db, invocation.format, buffer);
    } else {
        WriteOutputFile(invocation.output, [&](QIODevice& file) {
            OutputBuffer buffer(file, invocation.output);
            inexact = WriteExport(db, invocation.format, buffer);
        });
    }
    QByteArray report;
    for (const InexactCell& cell : inexact)
        report += QStringLiteral("%1: car %2: %3 holds a lone UTF-16 surrogate, written as U+FFFD\n")
                      .arg(invocation.file)
                      .arg(cell.carId)
                      .arg(QLatin1String(cell.column.data(), static_cast<qsizetype>(cell.column.size())))
                      .toUtf8();
    WriteAll(err, kStandardError, report);
    return inexact.empty() ? ExitCode::Success : ExitCode::Faults;
}

std::u16string ReadUtf8File(const QString& path)
{
    const QByteArray bytes = ReadInputFile(path);
    try {
        return DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const CsvError& error) {
        throw ToolError{QStringLiteral("%1:%2: %3").arg(path).arg(error.line).arg(error.message)};
    }
}

ExitCode Import(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    const std::u16string csv = ReadUtf8File(invocation.file);
    // Locked from before the inventory is read until it is written back, so
    // that two imports into it take turns and both keep their rows.
    const QString target = invocation.output.isEmpty() ? invocation.into : invocation.output;
    const auto lock = LockInventory(target);
    Database db;
    if (!invocation.into.isEmpty()) LoadInventory(db, invocation.into, ExitCode::FileError);

    ImportResult result;
    try {
        result = ImportCsv(csv, db);
    } catch (const CsvError& error) {
        throw ToolError{QStringLiteral("%1:%2: %3").arg(invocation.file).arg(error.line).arg(error.message)};
    }
    QByteArray report;
    for (const RejectedRow& row : result.rejected)
        report += QStringLiteral("%1:%2: %3\n").arg(invocation.file).arg(row.line).arg(row.message).toUtf8();
    WriteAll(err, kStandardError, report);

    SaveInventory(db, target);
    const size_t rows = static_cast<size_t>(result.taken) + result.rejected.size();
    WriteLine(out, QStringLiteral("%1: %2 of %3 rows taken; now %4")
                       .arg(target)
                       .arg(result.taken)
                       .arg(rows)
                       .arg(QString::fromStdString(InventoryCounts(db))));
    return result.rejected.empty() ? ExitCode::Success : ExitCode::Faults;
}

ExitCode Run(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    switch (invocation.command) {
        case Command::Help:
            WriteAll(out, kStandardOutput, HelpText().toUtf8());
            break;
        case Command::Version:
            WriteLine(out, QStringLiteral("ostrivan-dat ") + QLatin1String(kOstrivanVersion));
            break;
        case Command::Show:
            Show(invocation, out);
            break;
        case Command::Check:
            Check(invocation, out);
            break;
        case Command::Export:
            return Export(invocation, out, err);
        case Command::Import:
            return Import(invocation, out, err);
    }
    return ExitCode::Success;
}

}  // namespace

int RunOstrivanDat(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    try {
        return static_cast<int>(Run(ParseCommandLine(arguments), out, err));
    } catch (const ToolError& error) {
        ReportError(err, error.message);
        return static_cast<int>(error.exitCode);
    } catch (const std::bad_alloc&) {
        ReportError(err, QStringLiteral("ostrivan-dat: out of memory"));
        return static_cast<int>(ExitCode::FileError);
    } catch (const std::exception& error) {
        // Anything the core may throw in future still ends in one line and
        // a failure status rather than an abort.
        ReportError(err, QStringLiteral("ostrivan-dat: %1").arg(QString::fromUtf8(error.what())));
        return static_cast<int>(ExitCode::FileError);
    }
}
