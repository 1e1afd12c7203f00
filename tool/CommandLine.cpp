#include "tool/CommandLine.h"

#include "tool/FileFormats.h"
#include "tool/ToolError.h"

#include "exchange/CsvLayout.h"
#include "file/FileIdentity.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// clang-format off
const ToolOption kOptions[] = {
    {"output", 'o', "FILE", "the file to write; - is standard output. Files are replaced only once the new "
                            "contents are complete",
     CommandsOf({Command::Export, Command::Import, Command::Pull})},
    {"format", 'f', "FORMAT", "the format to write: %L", CommandsOf({Command::Export})},
    {"from", '\0', "FORMAT", "the format of FILE: %L. By default the ending of its name tells it (%E), and any "
                             "other name, or -, is read as CSV",
     CommandsOf({Command::Import})},
    {"into", '\0', "FILE", "the inventory to add the CSV rows to, locked while they are added (a lock file beside "
                           "it), so two imports into it take turns",
     CommandsOf({Command::Import})},
    {"strict", '\0', nullptr, "take doubt for a fault: check ends with status 1 on any warning, and import refuses "
                              "a CSV row whose door count or year is not a plain decimal number within 32 bits "
                              "rather than reading it as the dialogs do",
     CommandsOf({Command::Check, Command::Import})},
    {"delimiter", 'd', "SEP", "the CSV field separator: %S. Export writes commas unless told; import takes "
                              "semicolons when the heading line holds one and no comma, else commas",
     CommandsOf({Command::Export, Command::Import})},
    {"to", '\0', "CONNINFO", "the PostgreSQL server to push to: a libpq connection string or URI, as psql takes "
                             "it",
     CommandsOf({Command::Push})},
    {"as", '\0', "NAME", "the inventory's name on the server", CommandsOf({Command::Push, Command::Pull})},
    {"if-revision", '\0', "N", "refuse the push, changing nothing, unless the inventory is at revision N on the "
                               "server (0: not there yet), so that no one's push is undone unseen",
     CommandsOf({Command::Push})},
    {"quiet", 'q', nullptr, "no summary line; warnings and rejected rows are still named",
     CommandsOf({Command::Check, Command::Import, Command::Push, Command::Pull})},
    {"help", 'h', nullptr, "show this help",
     CommandsOf({Command::Help, Command::Show, Command::Check, Command::Export, Command::Import, Command::Push,
                 Command::Pull, Command::Inventories})},
    {"version", '\0', nullptr, "show the version", CommandsOf({Command::Help})},
};
// clang-format on

struct Delimiter {
    const char* name;  // as -d takes it
    char delimiter;
};

const Delimiter kDelimiters[] = {{",", ','}, {";", ';'}, {"tab", '\t'}};

struct CommandHelp {
    Command command;
    const char* name;
    const char* usage;        // the lines after the name, "%F" standing for the formats
    const char* description;  // indented under the usage
};

// One entry per command: its name, synopsis and what it does.
const CommandHelp kCommands[] = {
    {Command::Show, "show", "show FILE.dat",
     "List the cars (%C)\n"
     "in file order, then the counts of brands, models\n"
     "and cars."},
    {Command::Check, "check", "check FILE.dat [-q] [--strict]",
     "Load the file and say whether it is sound, or what\n"
     "is wrong with it and at which byte offset. Warn of\n"
     "what loads but no edit makes: brands or models\n"
     "sharing an id, a car id at or above the next one,\n"
     "a plate on two cars, a name on two brands or on\n"
     "two models of a brand."},
    {Command::Export, "export", "export FILE.dat [-f %F] [-o OUT] [-d SEP]",
     "Write the whole inventory in one of the formats\n"
     "below (%D by default) to standard output or OUT."},
    {Command::Import, "import",
     "import FILE -o OUT.dat [--from FORMAT] [--strict] [-d SEP] [-q]\n"
     "import FILE.csv --into INVENTORY.dat [-o OUT.dat] [--strict] [-d SEP] [-q]",
     "Build a new inventory from FILE: the rows of a CSV\n"
     "file, or the whole inventory of a %W\n"
     "export, rebuilt exactly. With --into, add the CSV\n"
     "rows to an existing inventory, written back to\n"
     "INVENTORY.dat unless -o names another file."},
    {Command::Push, "push", "push FILE.dat --to CONNINFO --as NAME [--if-revision N] [-q]",
     "Replace the inventory NAME on a PostgreSQL server\n"
     "by FILE.dat, in one transaction, raising its\n"
     "revision by one. The first push makes the schema\n"
     "ostrivan."},
    {Command::Pull, "pull", "pull CONNINFO --as NAME -o FILE.dat [-q]",
     "Write the inventory NAME of a PostgreSQL server to\n"
     "FILE.dat, byte for byte as storing the pushed file\n"
     "gives; the summary on standard error names the\n"
     "revision read."},
    {Command::Inventories, "inventories", "inventories CONNINFO",
     "List the inventories on a PostgreSQL server with\n"
     "their revision, when (UTC) and by whom they were\n"
     "pushed, and their car count."},
};

// Where the descriptions of options begin in the help, and where lines end.
constexpr int kOptionColumn = 23;
constexpr int kLineWidth = 80;

[[noreturn]] void UsageError(const QString& reason)
{
    throw ToolError{QStringLiteral("ostrivan-dat: %1 (see ostrivan-dat --help)").arg(reason), ExitCode::Usage};
}

const CommandHelp* CommandHelpNamed(const QString& name)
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

// The option of a long or one-letter name as the parser reports it.
const ToolOption* OptionNamed(QStringView name)
{
    for (const ToolOption& option : kOptions)
        if (name == QLatin1String(option.name) || (name.size() == 1 && name.front() == QLatin1Char(option.shortName)))
            return &option;
    return nullptr;
}

QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// The parser reports unknown names without their dashes, so "--x" and "-x"
// both come as "x": the arguments tell which was written.
QString AsWritten(const QString& name, const QStringList& arguments)
{
    const QString long_ = QStringLiteral("--") + name;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--") break;
        if (argument == long_ || argument.startsWith(long_ + u'=')) return name.isEmpty() ? argument : long_;
    }
    return u'-' + name;
}

// QCommandLineParser's own messages, in the words and style of the others.
QString ParserError(const QCommandLineParser& parser, const QStringList& arguments)
{
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        unknown.removeDuplicates();
        QStringList written;
        for (const QString& name : unknown) written << u'\'' + AsWritten(name, arguments) + u'\'';
        return (written.size() == 1 ? QStringLiteral("unknown option %1") : QStringLiteral("unknown options %1"))
            .arg(written.join(QStringLiteral(", ")));
    }
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(-+)(.*)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch match = missing.match(text); match.hasMatch()) {
        const ToolOption* option = OptionNamed(match.captured(2));
        return QStringLiteral("missing %1 after '%2%3'")
            .arg(option ? QLatin1String(option->valueName) : QLatin1String("value"), match.captured(1),
                 match.captured(2));
    }
    if (const QRegularExpressionMatch match = unexpected.match(text); match.hasMatch())
        return QStringLiteral("'%1' takes no value").arg(match.captured(1));
    return text;  // none other is known; Qt's sentence is still better than none
}

// Two paths name one file when both exist and are the same file (also
// through a link), or when neither exists and they are the same path.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    if (IdentityOfFile(a) && IdentityOfFile(b)) return SameExistingFile(a, b);
    return x.absoluteFilePath() == y.absoluteFilePath();
}

const FileFormat* ParseFormat(const QCommandLineParser& parser, const QString& option)
{
    if (!parser.isSet(option)) return nullptr;
    const FileFormat* format = FormatNamed(parser.value(option));
    if (!format) UsageError(QStringLiteral("unknown format \"%1\": %2").arg(parser.value(option), FormatList()));
    return format;
}

// "\",\", \";\" or \"tab\"", for a sentence.
QString DelimiterChoices()
{
    QStringList quoted;
    for (const QString& name : DelimiterNames()) quoted << u'"' + name + u'"';
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// -d for a CSV export or import: one of kDelimiters.
char ParseDelimiter(const QCommandLineParser& parser, const Invocation& invocation, const QString& command)
{
    if (!parser.isSet(QStringLiteral("delimiter"))) return '\0';
    const QString name = parser.value(QStringLiteral("delimiter"));
    const FileFormat* format = invocation.command == Command::Export ? invocation.format : invocation.from;
    if (format != FormatNamed(u"csv")) UsageError(QStringLiteral("%1 --delimiter applies to CSV only").arg(command));
    for (const Delimiter& delimiter : kDelimiters)
        if (name == QLatin1String(delimiter.name)) return delimiter.delimiter;
    UsageError(QStringLiteral("unknown delimiter \"%1\": %2").arg(name, DelimiterChoices()));
}

// --to, --as and --if-revision of push, and --as and -o of pull.
void ParseServerOptions(const QCommandLineParser& parser, Invocation& invocation, const QString& command)
{
    if (invocation.command == Command::Push) {
        invocation.server = parser.value(QStringLiteral("to"));
        if (invocation.server.isEmpty()) UsageError(QStringLiteral("push needs --to CONNINFO"));
    }
    if (invocation.command == Command::Pull && invocation.output.isEmpty())
        UsageError(QStringLiteral("pull needs -o FILE.dat"));
    invocation.name = parser.value(QStringLiteral("as"));
    if (invocation.name.isEmpty()) UsageError(QStringLiteral("%1 needs --as NAME").arg(command));
    if (!parser.isSet(QStringLiteral("if-revision"))) return;
    const QString given = parser.value(QStringLiteral("if-revision"));
    bool number = false;
    const qint64 revision = given.toLongLong(&number);
    if (!number || revision < 0 || given.isEmpty() || !given.front().isDigit())  // toLongLong takes "+1" and " 1"
        UsageError(QStringLiteral("--if-revision takes a revision, a whole number from 0, not \"%1\"").arg(given));
    invocation.ifRevision = revision;
}

// The head, then the words in the lines beside it, the later ones
// indented to `column` and none longer than a line unless a word is.
QString Wrapped(const QString& head, int column, const QStringList& words)
{
    const QString indent(column, u' ');
    QString lines = head;
    qsizetype lineLength = lines.size();
    for (const QString& word : words) {
        if (lineLength > indent.size() && lineLength + 1 + word.size() > kLineWidth) {
            lines += u'\n' + indent;
            lineLength = indent.size();
        }
        lines += u' ' + word;
        lineLength += 1 + word.size();
    }
    return lines + u'\n';
}

QString Wrapped(const QString& head, const QString& text)
{
    return Wrapped(head, static_cast<int>(head.size()), text.split(u' '));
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
        .replace(QStringLiteral("%S"), DelimiterChoices())
        .replace(QStringLiteral("%C"), QString::fromStdU16String(Joined(kCarColumnHeadings, u", ")));
}

QStringList Usages(const CommandHelp& command) { return Filled(QString::fromLatin1(command.usage)).split(u'\n'); }

// A command and its options, for --help.
QString CommandSynopsis(const CommandHelp& command)
{
    QString text;
    for (const QString& usage : Usages(command)) text += QStringLiteral("  ") + usage + u'\n';
    return text + Indented(Filled(QString::fromLatin1(command.description)), 32);
}

// The usage lines of one command's help, each a whole command line; one too
// long for a line goes on under its first argument, never breaking "[-d SEP]".
QString UsageLines(const CommandHelp& command)
{
    static const QRegularExpression word(QStringLiteral(R"(\[[^\]]*\]|\S+)"));
    QString lines;
    QString lead = QStringLiteral("Usage:");
    for (const QString& usage : Usages(command)) {
        QStringList words;
        for (QRegularExpressionMatchIterator it = word.globalMatch(usage); it.hasNext();) words << it.next().captured();
        const QString head = lead + QStringLiteral(" ostrivan-dat ") + words.takeFirst();
        lines += Wrapped(head, static_cast<int>(head.size()), words);
        lead.fill(u' ');
    }
    return lines;
}

// The heading, then the text in the lines beside it.
QString OptionLines(const ToolOption& option, const QString& text)
{
    return Wrapped((QStringLiteral("  ") + OptionHeading(option)).leftJustified(kOptionColumn - 1), kOptionColumn - 1,
                   text.split(u' '));
}

QString Sentence(const QString& text) { return text.front().toUpper() + text.mid(1) + u'.'; }

// The options of one command, described for it alone.
QString OptionsOf(Command command)
{
    QString options;
    for (const ToolOption& option : kOptions)
        if (Takes(option, command)) options += OptionLines(option, Sentence(DescriptionOf(option)));
    return options;
}

// Every option, with the commands that take it where it is not for all.
QString AllOptions()
{
    QString options;
    for (const ToolOption& option : kOptions) {
        const QString description = DescriptionOf(option);
        options +=
            OptionLines(option, Takes(option, Command::Help) ? Sentence(description)
                                                             : CommandsTaking(option).join(QStringLiteral(", ")) +
                                                                   QStringLiteral(": ") + description + u'.');
    }
    return options;
}

// One case of an exit status and the commands that end with it; Help
// marks the wording of the full table. A status with no such row is shown
// there as each command's cases, named by the command.
struct ExitCase {
    ExitCode code;
    CommandSet commands;
    const char* text;  // a sentence, its capital lowered where the full table names its command first
};

constexpr CommandSet kEveryCommand = CommandsOf({Command::Help, Command::Show, Command::Check, Command::Export,
                                                 Command::Import, Command::Push, Command::Pull, Command::Inventories});
constexpr CommandSet kServerCommands = CommandsOf({Command::Push, Command::Pull, Command::Inventories});

// clang-format off
const ExitCase kExitCases[] = {
    {ExitCode::Success, CommandsOf({Command::Help}), "Done; on import, every row was taken."},
    {ExitCode::Success, CommandsOf({Command::Show, Command::Export}) | kServerCommands, "Done."},
    {ExitCode::Success, CommandsOf({Command::Check}), "The file is sound; without --strict, also when it warns."},
    {ExitCode::Success, CommandsOf({Command::Import}), "Done; every row was taken."},
    {ExitCode::Faults, CommandsOf({Command::Check}), "The file is damaged, or with --strict holds what it warns of."},
    {ExitCode::Faults, CommandsOf({Command::Import}), "Some rows were rejected; the output was still written with "
                                                      "the rows taken."},
    {ExitCode::Faults, CommandsOf({Command::Export}), "With -f csv, some texts held a lone surrogate and were "
                                                      "written with U+FFFD; the output was written."},
    {ExitCode::Usage, kEveryCommand, "Usage error: unknown command or option, missing or extra argument."},
    {ExitCode::Usage, CommandsOf({Command::Help}), "Also binary data (SQLite, .dat) for a terminal: use -o FILE."},
    {ExitCode::Usage, CommandsOf({Command::Export}), "Also SQLite data for a terminal: use -o FILE."},
    {ExitCode::Usage, CommandsOf({Command::Import, Command::Pull}), "Also -o - for a terminal: .dat data is "
                                                                    "binary; name a file."},
    {ExitCode::FileError, kEveryCommand, "A file could not be read, loaded or written, or is not a regular file (a "
                                         "FIFO, a device, a folder); nothing was written. Also when standard output "
                                         "or standard error cannot be written (a full disk, a file size limit)."},
    {ExitCode::FileError, CommandsOf({Command::Help, Command::Import}),
     "Also when import --into finds the inventory locked by another writer for 30 seconds."},
    {ExitCode::FileError, CommandsOf({Command::Help}) | kServerCommands,
     "Also when PostgreSQL's client library (libpq) cannot be loaded, or the server cannot be reached, refuses "
     "the login, fails or drops the connection (with libpq's reason), or refuses the inventory; the server keeps "
     "what it had."},
    {ExitCode::FileError, CommandsOf({Command::Help, Command::Push}),
     "Also when push --if-revision finds another revision on the server, or another push holds the inventory "
     "for 30 seconds."},
};
// clang-format on

bool IsFor(const ExitCase& exitCase, Command command) { return (exitCase.commands & CommandsOf({command})) != 0; }

// Whether the full table words the status as a whole, not command by command.
bool HasWordsOfItsOwn(ExitCode code)
{
    for (const ExitCase& exitCase : kExitCases)
        if (exitCase.code == code && IsFor(exitCase, Command::Help)) return true;
    return false;
}

QStringList CommandNamesIn(CommandSet commands)
{
    QStringList names;
    for (const CommandHelp& command : kCommands)
        if ((commands & CommandsOf({command.command})) != 0) names << QLatin1String(command.name);
    return names;
}

// The cases of each status `topic` gives, one per line: all of them for Help.
QString ExitStatusSection(Command topic)
{
    QString section = QStringLiteral("Exit status:\n");
    for (const ExitCode code : {ExitCode::Success, ExitCode::Faults, ExitCode::Usage, ExitCode::FileError}) {
        const bool ownWords = topic != Command::Help || HasWordsOfItsOwn(code);
        QString head = QStringLiteral("  %1").arg(static_cast<int>(code));
        for (const ExitCase& exitCase : kExitCases) {
            if (exitCase.code != code) continue;
            QString text = QString::fromLatin1(exitCase.text);
            if (!ownWords)
                text = CommandNamesIn(exitCase.commands).join(QStringLiteral(", ")) + QStringLiteral(": ") +
                       text.front().toLower() + text.mid(1);
            else if (!IsFor(exitCase, topic))
                continue;
            section += Wrapped(head.leftJustified(4), text);
            head.clear();
        }
    }
    return section;
}

QString FormatsSection()
{
    QString formats = QStringLiteral("Formats:\n");
    for (const FileFormat& format : FileFormats())
        formats += QStringLiteral("  %1%2\n").arg(FromLatin1(format.name), -8).arg(FromLatin1(format.help));
    return formats;
}

}  // namespace

std::span<const ToolOption> ToolOptions() { return kOptions; }

bool Takes(const ToolOption& option, Command command) { return (option.commands & CommandsOf({command})) != 0; }

QString OptionHeading(const ToolOption& option)
{
    QString heading;
    if (option.shortName) heading += u'-' + QString(QLatin1Char(option.shortName)) + QStringLiteral(", ");
    heading += QStringLiteral("--") + QLatin1String(option.name);
    if (option.valueName) heading += u' ' + QLatin1String(option.valueName);
    return heading;
}

QString DescriptionOf(const ToolOption& option) { return Filled(QString::fromLatin1(option.description)); }

QStringList CommandsTaking(const ToolOption& option) { return CommandNamesIn(option.commands); }

QStringList DelimiterNames()
{
    QStringList names;
    for (const Delimiter& delimiter : kDelimiters) names << QLatin1String(delimiter.name);
    return names;
}

QStringList CommandNames()
{
    QStringList names;
    for (const CommandHelp& command : kCommands) names << QLatin1String(command.name);
    return names << QStringLiteral("help");
}

std::optional<Command> CommandNamed(const QString& name)
{
    if (name == u"help") return Command::Help;
    if (const CommandHelp* command = CommandHelpNamed(name)) return command->command;
    return std::nullopt;
}

Invocation ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // getopt's way: -fcsv and -oOUT carry their values; long options take --.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const ToolOption& option : kOptions) {
        QStringList names{QLatin1String(option.name)};
        if (option.shortName) names.prepend(QString(QLatin1Char(option.shortName)));
        parser.addOption(QCommandLineOption(names, QString(), QLatin1String(option.valueName)));
    }
    if (!parser.parse(arguments)) UsageError(ParserError(parser, arguments));

    Invocation invocation;
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() && positional.front() == u"help") {
        if (positional.size() > 2) UsageError(QStringLiteral("help: one command only"));
        if (positional.size() == 2) {
            const CommandHelp* topic = CommandHelpNamed(positional[1]);
            if (!topic) UsageError(QStringLiteral("help: unknown command \"%1\"").arg(positional[1]));
            invocation.helpTopic = topic->command;
        }
        return invocation;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        if (!positional.isEmpty())
            if (const CommandHelp* topic = CommandHelpNamed(positional.front())) invocation.helpTopic = topic->command;
        return invocation;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        invocation.command = Command::Version;
        return invocation;
    }

    if (positional.isEmpty()) UsageError(QStringLiteral("no command given"));
    const QString& name = positional.front();
    const CommandHelp* command = CommandHelpNamed(name);
    if (!command) UsageError(QStringLiteral("unknown command \"%1\"").arg(name));
    invocation.command = command->command;
    // pull and inventories name a server where the others name a file.
    const bool fromServer = invocation.command == Command::Pull || invocation.command == Command::Inventories;
    const QString what = fromServer ? QStringLiteral("connection") : QStringLiteral("file");
    if (positional.size() < 2) UsageError(QStringLiteral("%1: no %2 given").arg(name, what));
    if (positional.size() > 2)
        UsageError(QStringLiteral("%1: one %2 only, not also \"%3\"").arg(name, what, positional[2]));
    (fromServer ? invocation.server : invocation.file) = positional[1];

    for (const QString& given : parser.optionNames())
        if (!Takes(*OptionNamed(given), invocation.command))
            UsageError(QStringLiteral("%1 takes no %2").arg(name, Dashed(given)));
    invocation.output = parser.value(QStringLiteral("output"));
    invocation.into = parser.value(QStringLiteral("into"));
    invocation.quiet = parser.isSet(QStringLiteral("quiet"));
    invocation.strict = parser.isSet(QStringLiteral("strict"));

    if (invocation.command == Command::Export) {
        invocation.format = ParseFormat(parser, QStringLiteral("format"));
        if (!invocation.format) invocation.format = &FileFormats().front();
    }
    if (invocation.command == Command::Import) {
        invocation.from = ParseFormat(parser, QStringLiteral("from"));
        // CSV, as import always read, unless the name or --from says otherwise.
        if (!invocation.from && invocation.file != kStandardStream) invocation.from = FormatToldByName(invocation.file);
        if (!invocation.from) invocation.from = FormatNamed(u"csv");
        if (invocation.output.isEmpty() && invocation.into.isEmpty())
            UsageError(QStringLiteral("import needs -o OUT.dat or --into EXISTING.dat"));
        if (!invocation.into.isEmpty() && invocation.from->read)
            UsageError(QStringLiteral("import --into takes CSV rows; a %1 file is a whole inventory: use -o")
                           .arg(FromLatin1(invocation.from->name)));
        if (invocation.strict && invocation.from->read)
            UsageError(QStringLiteral("import --strict applies to CSV rows only"));
    }
    if (invocation.command == Command::Push || invocation.command == Command::Pull)
        ParseServerOptions(parser, invocation, name);
    invocation.delimiter = ParseDelimiter(parser, invocation, name);
    if (!invocation.output.isEmpty() && invocation.output != kStandardStream && !invocation.file.isEmpty() &&
        invocation.file != kStandardStream && SameFile(invocation.output, invocation.file))
        UsageError(QStringLiteral("the output \"%1\" would replace the input file").arg(invocation.output));
    return invocation;
}

QString HelpText(Command topic)
{
    if (topic != Command::Help) {
        const CommandHelp& command = HelpOf(topic);
        QString text = UsageLines(command) + u'\n' + Filled(QString::fromLatin1(command.description)) + u'\n';
        text += QStringLiteral("\nOptions:\n") + OptionsOf(topic);
        if (topic == Command::Export || topic == Command::Import) text += u'\n' + FormatsSection();
        return text + u'\n' + ExitStatusSection(topic);
    }
    QString commands;
    for (const CommandHelp& command : kCommands) commands += CommandSynopsis(command);
    return QStringLiteral(
               "Usage: ostrivan-dat COMMAND FILE [OPTIONS]\n"
               "Shows, checks, exports and imports Ostrivan inventory files (.dat), and pushes\n"
               "and pulls them to and from a PostgreSQL server.\n"
               "A FILE of - is standard input. ostrivan-dat help COMMAND, or COMMAND --help,\n"
               "explains one command and its options. CONNINFO is a libpq connection string or\n"
               "URI; the PG* environment and ~/.pgpass apply as with psql, and messages show a\n"
               "password as ***.\n"
               "\n"
               "Commands:\n"
               "%1"
               "\n"
               "Options:\n"
               "%2"
               "\n"
               "%3"
               "\n"
               "CSV files are UTF-8 (RFC 4180) with the header\n"
               "  %4\n"
               "optionally with an %5 column first, whose values are ignored, so an export can be\n"
               "imported back. Each row is taken as the Add model and Add car dialogs would take\n"
               "it: a model is created the first time its brand and name appear. A row that the\n"
               "dialogs would refuse is reported with its line number and the dialogs' message;\n"
               "a door count or year that is not a plain number is named with what it is read as.\n"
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
               .arg(commands, AllOptions(), FormatsSection(), QString::fromStdU16String(Joined(kCarColumns, u",")),
                    QStringView(kIdColumn).toString(), WholeInventoryFormats()) +
           ExitStatusSection(Command::Help);
}
