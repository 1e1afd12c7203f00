#include "tool/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "file/FileIdentity.h"
#include "tool/CsvLayout.h"
#include "tool/FileFormats.h"
#include "tool/ToolError.h"

namespace {

struct CommandHelp {
    Command command;
    const char* name;
    const char* usage;        // the lines after the name, "%F" standing for the formats
    const char* description;  // indented under the usage
    const char* options;      // the option lines that apply
};

// One entry per command: its name, synopsis, what it does and its options.
const CommandHelp kCommands[] = {
    {Command::Show, "show", "show FILE.dat",
     "List the cars (%C)\n"
     "in file order, then the counts of brands, models\n"
     "and cars.",
     ""},
    {Command::Check, "check", "check FILE.dat [-q]",
     "Load the file and say whether it is sound, or what\n"
     "is wrong with it and at which byte offset.",
     "  -q, --quiet          Say nothing when the file is sound.\n"},
    {Command::Export, "export", "export FILE.dat [-f %F] [-o OUT]",
     "Write the whole inventory in one of the formats\n"
     "below (%D by default) to standard output or OUT.",
     "  -f, --format FORMAT  %L.\n"
     "  -o, --output FILE    The file to write; - is standard output.\n"},
    {Command::Import, "import", "import FILE -o OUT.dat\nimport FILE.csv --into INVENTORY.dat [-o OUT.dat]",
     "Build a new inventory from FILE: the rows of a CSV\n"
     "file, or the whole inventory of a %W\n"
     "export, rebuilt exactly. With --into, add the CSV\n"
     "rows to an existing inventory, written back to\n"
     "INVENTORY.dat unless -o names another file.",
     "  --from FORMAT        The format of FILE: %L. By default the ending\n"
     "                       of its name tells it (%E),\n"
     "                       and any other name, or -, is read as CSV.\n"
     "  -o, --output FILE    The file to write; - is standard output.\n"
     "  --into FILE          The inventory to add the CSV rows to, locked while\n"
     "                       they are added, so two imports into it take turns.\n"
     "  --strict             Refuse a row whose door count or year is not a plain\n"
     "                       decimal number within 32 bits, rather than reading it\n"
     "                       as the dialogs do.\n"
     "  -q, --quiet          No summary line.\n"},
};

[[noreturn]] void UsageError(const QString& reason)
{
    throw ToolError{QStringLiteral("ostrivan-dat: %1 (see ostrivan-dat --help)").arg(reason), ExitCode::Usage};
}

const CommandHelp* CommandNamed(const QString& name)
{
    for (const CommandHelp& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

const CommandHelp& HelpOf(Command command)
{
    for (const CommandHelp& help : kCommands)
        if (help.command == command) return help;
    return kCommands[0];
}

// Two paths name one file when both exist and are the same file (also
// through a link), or when neither exists and they are the same path.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    if (IdentityOfFile(a) && IdentityOfFile(b)) return SameExistingFile(a, b);
    return x.absoluteFilePath() == y.absoluteFilePath();
}

const FileFormat* ParseFormat(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    if (!parser.isSet(option)) return nullptr;
    const FileFormat* format = FormatNamed(parser.value(option));
    if (!format) UsageError(QStringLiteral("unknown format \"%1\": %2").arg(parser.value(option), FormatList()));
    return format;
}

QString Indented(const QString& text, int width)
{
    QString indented;
    for (const QString& line : text.split(u'\n')) indented += QString(width, u' ') + line + u'\n';
    return indented;
}

QString Filled(QString text)
{
    return text.replace(QStringLiteral("%F"), FormatChoices())
        .replace(QStringLiteral("%L"), FormatList())
        .replace(QStringLiteral("%D"), FromLatin1(FileFormats().front().name))
        .replace(QStringLiteral("%W"), WholeInventoryFormats())
        .replace(QStringLiteral("%E"), WholeInventoryEndings())
        .replace(QStringLiteral("%C"), QString::fromStdU16String(Joined(kCarColumnHeadings, u", ")));
}

QString CommandSynopsis(const CommandHelp& command)
{
    QString text;
    const QStringList usages = QString::fromLatin1(command.usage).split(u'\n');
    for (const QString& usage : usages) text += QStringLiteral("  ") + usage + u'\n';
    return Filled(text + Indented(QString::fromLatin1(command.description), 32));
}

const char* const kExitStatus =
    "Exit status:\n"
    "  0  Done; on import, every row was taken.\n"
    "  1  check: the file is damaged. import: some rows were rejected; the output\n"
    "     was still written with the rows taken. export -f csv: some texts held a\n"
    "     lone surrogate and were written with U+FFFD; the output was written.\n"
    "  2  Usage error: unknown command or option, missing or extra argument.\n"
    "  3  A file could not be read, loaded or written, or is not a regular file\n"
    "     (a FIFO, a device, a folder); nothing was written. Also when standard\n"
    "     output or standard error cannot be written (a full disk, a file size\n"
    "     limit), and when import --into finds the inventory locked by another\n"
    "     writer for 30 seconds.\n";

QString FormatsSection()
{
    QString formats = QStringLiteral("Formats:\n");
    for (const FileFormat& format : FileFormats())
        formats += QStringLiteral("  %1%2\n").arg(FromLatin1(format.name), -8).arg(FromLatin1(format.help));
    return formats;
}

}  // namespace

Invocation ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // getopt's way: -fcsv and -oOUT carry their values; long options take --.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help({"h", "help"}, QString());
    const QCommandLineOption version("version", QString());
    const QCommandLineOption output({"o", "output"}, QString(), "file");
    const QCommandLineOption format({"f", "format"}, QString(), "format");
    const QCommandLineOption from("from", QString(), "format");
    const QCommandLineOption into("into", QString(), "file");
    const QCommandLineOption quiet({"q", "quiet"}, QString());
    const QCommandLineOption strict("strict", QString());
    parser.addOptions({help, version, output, format, from, into, quiet, strict});
    if (!parser.parse(arguments)) {
        QString reason = parser.errorText();  // Qt's sentence ends with a full stop
        if (reason.endsWith(u'.')) reason.chop(1);
        UsageError(reason);
    }

    Invocation invocation;
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() && positional.front() == u"help") {
        if (positional.size() > 2) UsageError(QStringLiteral("help: one command only"));
        if (positional.size() == 2) {
            const CommandHelp* topic = CommandNamed(positional[1]);
            if (!topic) UsageError(QStringLiteral("help: unknown command \"%1\"").arg(positional[1]));
            invocation.helpTopic = topic->command;
        }
        return invocation;
    }
    if (parser.isSet(help)) {
        if (!positional.isEmpty())
            if (const CommandHelp* topic = CommandNamed(positional.front())) invocation.helpTopic = topic->command;
        return invocation;
    }
    if (parser.isSet(version)) {
        invocation.command = Command::Version;
        return invocation;
    }

    if (positional.isEmpty()) UsageError(QStringLiteral("no command given"));
    const QString& name = positional.front();
    const CommandHelp* command = CommandNamed(name);
    if (!command) UsageError(QStringLiteral("unknown command \"%1\"").arg(name));
    invocation.command = command->command;
    if (positional.size() < 2) UsageError(QStringLiteral("%1: no file given").arg(name));
    if (positional.size() > 2)
        UsageError(QStringLiteral("%1: one file only, not also \"%2\"").arg(name, positional[2]));
    invocation.file = positional[1];

    const bool exporting = invocation.command == Command::Export;
    const bool importing = invocation.command == Command::Import;
    if (parser.isSet(output) && !exporting && !importing) UsageError(QStringLiteral("%1 takes no -o").arg(name));
    if (parser.isSet(format) && !exporting) UsageError(QStringLiteral("%1 takes no --format").arg(name));
    if (parser.isSet(from) && !importing) UsageError(QStringLiteral("%1 takes no --from").arg(name));
    if (parser.isSet(into) && !importing) UsageError(QStringLiteral("%1 takes no --into").arg(name));
    if (parser.isSet(strict) && !importing) UsageError(QStringLiteral("%1 takes no --strict").arg(name));
    if (parser.isSet(quiet) && !importing && invocation.command != Command::Check)
        UsageError(QStringLiteral("%1 takes no --quiet").arg(name));
    invocation.output = parser.value(output);
    invocation.into = parser.value(into);
    invocation.quiet = parser.isSet(quiet);
    invocation.strict = parser.isSet(strict);

    if (exporting) {
        invocation.format = ParseFormat(parser, format);
        if (!invocation.format) invocation.format = &FileFormats().front();
    }
    if (importing) {
        invocation.from = ParseFormat(parser, from);
        // CSV, as import always read, unless the name or --from says otherwise.
        if (!invocation.from && invocation.file != kStandardStream) invocation.from = FormatOfFile(invocation.file);
        if (!invocation.from) invocation.from = FormatNamed(u"csv");
        if (invocation.output.isEmpty() && invocation.into.isEmpty())
            UsageError(QStringLiteral("import needs -o OUT.dat or --into EXISTING.dat"));
        if (!invocation.into.isEmpty() && invocation.from->read)
            UsageError(QStringLiteral("import --into takes CSV rows; a %1 file is a whole inventory: use -o")
                           .arg(FromLatin1(invocation.from->name)));
        if (invocation.strict && invocation.from->read)
            UsageError(QStringLiteral("import --strict applies to CSV rows only"));
    }
    if (!invocation.output.isEmpty() && invocation.output != kStandardStream && invocation.file != kStandardStream &&
        SameFile(invocation.output, invocation.file))
        UsageError(QStringLiteral("the output \"%1\" would replace the input file").arg(invocation.output));
    return invocation;
}

QString HelpText(Command topic)
{
    if (topic != Command::Help) {
        const CommandHelp& command = HelpOf(topic);
        QString text = QStringLiteral("Usage:\n") + CommandSynopsis(command);
        if (*command.options) text += QStringLiteral("\nOptions:\n") + Filled(QString::fromLatin1(command.options));
        if (topic == Command::Export || topic == Command::Import) text += u'\n' + FormatsSection();
        return text + u'\n' + QString::fromLatin1(kExitStatus);
    }
    QString commands;
    for (const CommandHelp& command : kCommands) commands += CommandSynopsis(command);
    return QStringLiteral(
               "Usage: ostrivan-dat COMMAND FILE [OPTIONS]\n"
               "Shows, checks, exports and imports Ostrivan inventory files (.dat).\n"
               "A FILE of - is standard input. ostrivan-dat help COMMAND, or COMMAND --help,\n"
               "explains one command and its options.\n"
               "\n"
               "Commands:\n"
               "%1"
               "\n"
               "Options:\n"
               "  -o, --output FILE    The file to write; - is standard output. Files are\n"
               "                       replaced only once the new contents are complete.\n"
               "  -f, --format FORMAT  export: %2.\n"
               "  --from FORMAT        import: the input's format, where its name does not\n"
               "                       tell it (any other name, or -, is read as CSV).\n"
               "  --into FILE          import: the inventory to add the CSV rows to. It is\n"
               "                       locked while the rows are added (a lock file beside\n"
               "                       it), so two imports into one inventory take turns.\n"
               "  --strict             import: refuse numbers that are not plain decimals.\n"
               "  -q, --quiet          check, import: no summary line.\n"
               "  -h, --help           Show this help.\n"
               "  --version            Show the version.\n"
               "\n"
               "%3"
               "\n"
               "CSV files are UTF-8 (RFC 4180) with the header\n"
               "  %4\n"
               "optionally with an %5 column first, whose values are ignored, so an export can be\n"
               "imported back. Each row is taken as the Add model and Add car dialogs would take\n"
               "it: a model is created the first time its brand and name appear. A row that the\n"
               "dialogs would refuse is reported with its line number and the dialogs' message.\n"
               "%6 files are read back exactly, or refused with the place of the\n"
               "first fault; nothing is then written.\n"
               "\n"
               "Export writes every text as it is: CSV cells are quoted where RFC 4180 needs\n"
               "it and never otherwise changed, so a cell that begins with \"=\" stays one.\n"
               "A text may hold a lone UTF-16 surrogate, which a .dat file can carry but UTF-8\n"
               "cannot: JSON keeps it exactly as a \\uXXXX escape; CSV writes U+FFFD in its\n"
               "place, names every such car on standard error and ends with status 1; SQLite\n"
               "refuses it, naming the record, and writes nothing.\n"
               "\n")
               .arg(commands, FormatList(), FormatsSection(), QString::fromStdU16String(Joined(kCarColumns, u",")),
                    QStringView(kIdColumn).toString(), WholeInventoryFormats()) +
           QString::fromLatin1(kExitStatus);
}
