#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "CsvLayout.h"
#include "FileFormats.h"
#include "ToolError.h"

namespace {

[[noreturn]] void UsageError(const QString& reason)
{
    throw ToolError{QStringLiteral("ostrivan-dat: %1 (see ostrivan-dat --help)").arg(reason), ExitCode::Usage};
}

Command CommandNamed(const QString& name)
{
    if (name == u"show") return Command::Show;
    if (name == u"check") return Command::Check;
    if (name == u"export") return Command::Export;
    if (name == u"import") return Command::Import;
    UsageError(QStringLiteral("unknown command \"%1\"").arg(name));
}

bool SameFile(const QString& a, const QString& b) { return QFileInfo(a) == QFileInfo(b); }

}  // namespace

Invocation ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, QString());
    const QCommandLineOption version("version", QString());
    const QCommandLineOption output({"o", "output"}, QString(), "file");
    const QCommandLineOption format({"f", "format"}, QString(), "format");
    const QCommandLineOption into("into", QString(), "file");
    parser.addOptions({help, version, output, format, into});
    if (!parser.parse(arguments)) {
        QString reason = parser.errorText();  // Qt's sentence ends with a full stop
        if (reason.endsWith(u'.')) reason.chop(1);
        UsageError(reason);
    }

    Invocation invocation;
    if (parser.isSet(help)) return invocation;
    if (parser.isSet(version)) {
        invocation.command = Command::Version;
        return invocation;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) UsageError(QStringLiteral("no command given"));
    const QString& name = positional.front();
    invocation.command = CommandNamed(name);
    if (positional.size() < 2) UsageError(QStringLiteral("%1: no file given").arg(name));
    if (positional.size() > 2)
        UsageError(QStringLiteral("%1: one file only, not also \"%2\"").arg(name, positional[2]));
    invocation.file = positional[1];

    const bool exporting = invocation.command == Command::Export;
    const bool importing = invocation.command == Command::Import;
    if (parser.isSet(output) && !exporting && !importing) UsageError(QStringLiteral("%1 takes no -o").arg(name));
    if (parser.isSet(format) && !exporting) UsageError(QStringLiteral("%1 takes no --format").arg(name));
    if (parser.isSet(into) && !importing) UsageError(QStringLiteral("%1 takes no --into").arg(name));
    invocation.output = parser.value(output);
    invocation.into = parser.value(into);

    if (exporting) {
        invocation.format = parser.isSet(format) ? FormatNamed(parser.value(format)) : &FileFormats().front();
        if (!invocation.format)
            UsageError(QStringLiteral("unknown format \"%1\": %2").arg(parser.value(format), FormatList()));
    }
    if (importing && invocation.output.isEmpty() && invocation.into.isEmpty())
        UsageError(QStringLiteral("import needs -o OUT.dat or --into EXISTING.dat"));
    if (!invocation.output.isEmpty() && SameFile(invocation.output, invocation.file))
        UsageError(QStringLiteral("the output \"%1\" would replace the input file").arg(invocation.output));
    return invocation;
}

QString HelpText()
{
    QString formats;
    for (const FileFormat& format : FileFormats())
        formats += QStringLiteral("  %1%2\n")
                       .arg(QString::fromLatin1(format.name.data(), qsizetype(format.name.size())), -8)
                       .arg(QString::fromLatin1(format.help.data(), qsizetype(format.help.size())));
    return QStringLiteral(
               "Usage: ostrivan-dat COMMAND FILE [OPTIONS]\n"
               "Shows, checks, exports and imports Ostrivan inventory files (.dat).\n"
               "\n"
               "Commands:\n"
               "  show FILE.dat                 List the cars (%5)\n"
               "                                in file order, then the counts of brands, models\n"
               "                                and cars.\n"
               "  check FILE.dat                Load the file and say whether it is sound, or what\n"
               "                                is wrong with it and at which byte offset.\n"
               "  export FILE.dat [-f %1] [-o OUT]\n"
               "                                Write the whole inventory in one of the formats\n"
               "                                below (%2 by default) to standard output or OUT.\n"
               "  import FILE.csv -o OUT.dat    Build a new inventory from the rows of FILE.csv.\n"
               "  import FILE.csv --into INVENTORY.dat [-o OUT.dat]\n"
               "                                Add the rows to an existing inventory, written back\n"
               "                                to INVENTORY.dat unless -o names another file.\n"
               "\n"
               "Options:\n"
               "  -o, --output FILE    The file to write. Files are replaced only once the new\n"
               "                       contents are complete.\n"
               "  -f, --format FORMAT  export: %3.\n"
               "  --into FILE          import: the inventory to add the rows to.\n"
               "  -h, --help           Show this help.\n"
               "  --version            Show the version.\n"
               "\n"
               "Formats:\n"
               "%4"
               "\n"
               "CSV files are UTF-8 (RFC 4180) with the header\n"
               "  %6\n"
               "optionally with an %7 column first, whose values are ignored, so an export can be\n"
               "imported back. Each row is taken as the Add model and Add car dialogs would take\n"
               "it: a model is created the first time its brand and name appear. A row that the\n"
               "dialogs would refuse is reported with its line number and the dialogs' message.\n"
               "\n"
               "Exit status:\n"
               "  0  Done; on import, every row was taken.\n"
               "  1  check: the file is damaged. import: some rows were rejected; the output\n"
               "     was still written with the rows taken.\n"
               "  2  Usage error: unknown command or option, missing or extra argument.\n"
               "  3  A file could not be read, loaded or written; nothing was written.\n")
        .arg(FormatChoices(), QString::fromLatin1(FileFormats().front().name.data()), FormatList(), formats,
             QString::fromStdU16String(Joined(kCarColumnHeadings, u", ")),
             QString::fromStdU16String(Joined(kCarColumns, u",")), QStringView(kIdColumn).toString());
}
