#include "Commands.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <exception>

#include "CommandLine.h"
#include "CsvImport.h"
#include "CsvReader.h"
#include "FileFormats.h"
#include "ImportedInventory.h"
#include "InventoryFile.h"
#include "InventoryTable.h"
#include "ToolError.h"

namespace {

const QString kStandardOutput = QStringLiteral("standard output");

void WriteLine(QIODevice& device, const QString& line) { device.write((line + u'\n').toUtf8()); }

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
    if (!invocation.quiet)
        WriteLine(
            out,
            QStringLiteral("%1: sound: %2").arg(NameOf(invocation.file), QString::fromStdString(InventoryCounts(db))));
}

void Write(const Invocation& invocation, const Database& db, QIODevice& out)
{
    if (invocation.output.isEmpty() || invocation.output == kStandardStream) {
        OutputBuffer buffer(out, kStandardOutput);
        invocation.format->write(db, buffer);
        return;
    }
    QSaveFile file(invocation.output);
    if (!file.open(QIODevice::WriteOnly))
        throw ToolError{QStringLiteral("%1: cannot create: %2").arg(invocation.output, file.errorString())};
    OutputBuffer buffer(file, invocation.output);
    invocation.format->write(db, buffer);
    if (!file.commit())
        throw ToolError{QStringLiteral("%1: cannot save: %2").arg(invocation.output, file.errorString())};
}

void Export(const Invocation& invocation, QIODevice& out)
{
    Database db;
    LoadInventory(db, invocation.file, ExitCode::FileError);
    try {
        Write(invocation, db, out);
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(NameOf(invocation.file), error.message)};
    }
}

std::u16string Utf8Text(const QString& path, const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        throw ToolError{QStringLiteral("%1: is not UTF-8 text; save it as CSV UTF-8").arg(NameOf(path))};
    return text.toStdU16String();
}

// The inventory goes to -o, or back to the --into file; - is standard output.
void Save(Database& db, const QString& target, QIODevice& out)
{
    if (target == kStandardStream)
        WriteInventory(db, out);
    else
        SaveInventory(db, target);
}

QString OutputName(const QString& target) { return target == kStandardStream ? kStandardOutput : target; }

// The summary line goes where the inventory does not.
QIODevice& SummaryDevice(const QString& target, QIODevice& out, QIODevice& err)
{
    return target == kStandardStream ? err : out;
}

ExitCode ImportRows(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    const std::u16string csv = Utf8Text(invocation.file, ReadInput(invocation.file));
    Database db;
    if (!invocation.into.isEmpty()) LoadInventory(db, invocation.into, ExitCode::FileError);

    const QString name = NameOf(invocation.file);
    ImportResult result;
    try {
        result = ImportCsv(csv, db, invocation.strict ? CsvNumbers::Strict : CsvNumbers::AsTheDialogs);
    } catch (const CsvError& error) {
        throw ToolError{QStringLiteral("%1:%2: %3").arg(name).arg(error.line).arg(error.message)};
    }
    QByteArray report;
    for (const RejectedRow& row : result.rejected)
        report += QStringLiteral("%1:%2: %3\n").arg(name).arg(row.line).arg(row.message).toUtf8();
    err.write(report);

    const QString target = invocation.output.isEmpty() ? invocation.into : invocation.output;
    Save(db, target, out);
    const size_t rows = static_cast<size_t>(result.taken) + result.rejected.size();
    if (!invocation.quiet)
        WriteLine(SummaryDevice(target, out, err), QStringLiteral("%1: %2 of %3 rows taken; now %4")
                                                       .arg(OutputName(target))
                                                       .arg(result.taken)
                                                       .arg(rows)
                                                       .arg(QString::fromStdString(InventoryCounts(db))));
    return result.rejected.empty() ? ExitCode::Success : ExitCode::Faults;
}

// JSON and SQLite hold a whole inventory: it is rebuilt exactly, or refused
// with nothing written.
void ImportWhole(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    QByteArray bytes = ReadInput(invocation.file);
    Database db;
    try {
        db = invocation.from->read(bytes, invocation.file);
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(NameOf(invocation.file), error.message)};
    }
    Save(db, invocation.output, out);
    if (!invocation.quiet)
        WriteLine(
            SummaryDevice(invocation.output, out, err),
            QStringLiteral("%1: %2").arg(OutputName(invocation.output), QString::fromStdString(InventoryCounts(db))));
}

ExitCode Run(const Invocation& invocation, QIODevice& out, QIODevice& err)
{
    switch (invocation.command) {
        case Command::Help:
            out.write(HelpText(invocation.helpTopic).toUtf8());
            break;
        case Command::Version:
            WriteLine(out, QStringLiteral("ostrivan-dat " OSTRIVAN_VERSION));
            break;
        case Command::Show:
            Show(invocation, out);
            break;
        case Command::Check:
            Check(invocation, out);
            break;
        case Command::Export:
            Export(invocation, out);
            break;
        case Command::Import:
            if (!invocation.from->read) return ImportRows(invocation, out, err);
            ImportWhole(invocation, out, err);
            break;
    }
    return ExitCode::Success;
}

}  // namespace

int RunOstrivanDat(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    try {
        return static_cast<int>(Run(ParseCommandLine(arguments), out, err));
    } catch (const ToolError& error) {
        WriteLine(err, error.message);
        return static_cast<int>(error.exitCode);
    } catch (const std::bad_alloc&) {
        WriteLine(err, QStringLiteral("ostrivan-dat: out of memory"));
        return static_cast<int>(ExitCode::FileError);
    } catch (const std::exception& error) {
        // Anything the core may throw in future still ends in one line and
        // a failure status rather than an abort.
        WriteLine(err, QStringLiteral("ostrivan-dat: %1").arg(QString::fromUtf8(error.what())));
        return static_cast<int>(ExitCode::FileError);
    }
}
