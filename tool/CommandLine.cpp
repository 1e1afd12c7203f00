/*
 * Turns the arguments of ostrivan-dat into a checked Invocation and builds its help texts. Both
 * work from two tables, kOptions and kCommands: the parser registers its options from the first,
 * and synopses, option lists and the test of which command takes which option come from the same
 * entries, so help and parsing stay in step. ParseCommandLine first lets QCommandLineParser split
 * the arguments, then settles help and version, and then checks command, file and options in that
 * order. The first broken rule throws a ToolError through UsageError, so a returned Invocation has
 * passed the checks.
 */
#include "tool/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include "exchange/CsvLayout.h"
#include "file/FileIdentity.h"
#include "tool/FileFormats.h"
#include "tool/ToolError.h"

namespace {

// clang-format off
const ToolOption kOptions[] = {
    {"output", 'o', "FILE", "the file to write; - is standard output. Files are replaced only once the new "
                            "contents are complete",
     CommandsOf({Command::Export, Command::Import})},
    {"format", 'f', "FORMAT", "the format to write: %L", CommandsOf({Command::Export})},
    {"from", '\0', "FORMAT", "the format of FILE: %L. By default the ending of its name tells it (%E), and any "
                             "other name, or -, is read as CSV",
     CommandsOf({Command::Import})},
    {"into", '\0', "FILE", "the inventory to add the CSV rows to, locked while they are added (a lock file beside "
                           "it), so two imports into it take turns",
     CommandsOf({Command::Import})},
    {"strict", '\0', nullptr, "refuse a row whose door count or year is not a plain decimal number within 32 bits, "
                              "rather than reading it as the dialogs do",
     CommandsOf({Command::Import})},
    {"quiet", 'q', nullptr, "no summary line", CommandsOf({Command::Check, Command::Import})},
    {"help", 'h', nullptr, "show this help",
     CommandsOf({Command::Help, Command::Show, Command::Check, Command::Export, Command::Import})},
    {"version", '\0', nullptr, "show the version", CommandsOf({Command::Help})},
};
// clang-format on

struct CommandHelp {
    Command command;
    const char* name;
    // CommandSynopsis splits this at line feeds, which is how import shows two usage lines.
    const char* usage;        // the lines after the name, "%F" standing for the formats
    const char* description;  // indented under the usage
};

// One entry per command: its name, synopsis and what it does.
const CommandHelp kCommands[] = {
    {Command::Show, "show", "show FILE.dat",
     "List the cars (%C)\n"
     "in file order, then the counts of brands, models\n"
     "and cars."},
    {Command::Check, "check", "check FILE.dat [-q]",
     "Load the file and say whether it is sound, or what\n"
     "is wrong with it and at which byte offset."},
    {Command::Export, "export", "export FILE.dat [-f %F] [-o OUT]",
     "Write the whole inventory in one of the formats\n"
     "below (%D by default) to standard output or OUT."},
    {Command::Import, "import", "import FILE -o OUT.dat\nimport FILE.csv --into INVENTORY.dat [-o OUT.dat]",
     "Build a new inventory from FILE: the rows of a CSV\n"
     "file, or the whole inventory of a %W\n"
     "export, rebuilt exactly. With --into, add the CSV\n"
     "rows to an existing inventory, written back to\n"
     "INVENTORY.dat unless -o names another file."},
};

// Where the descriptions of options begin in the help, and where lines end.
constexpr int kOptionColumn = 23;
// A line may be exactly this long; OptionLines breaks only beyond it.
constexpr int kLineWidth = 80;

// Never returns, so code after a check such as `if (!command) UsageError(...)` may use the pointer
// without an else branch.
[[noreturn]] void UsageError(const QString& reason)
{
    throw ToolError{QStringLiteral("ostrivan-dat: %1 (see ostrivan-dat --help)").arg(reason), ExitCode::Usage};
}

// Exact, case-sensitive lookup. Null for an unknown name and also for "help", which has no entry
// in the table. The pointer goes into a constant table and stays valid.
const CommandHelp* CommandHelpNamed(const QString& name)
{
    for (const CommandHelp& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

// Falls back to the first entry, "show", for a command without one, such as Version, so the
// reference is always valid.
const CommandHelp& HelpOf(Command command)
{
    for (const CommandHelp& help : kCommands)
        if (help.command == command) return help;
    return kCommands[0];
}

// The option of a long or one-letter name as the parser reports it.
const ToolOption* OptionNamed(QStringView name)
{
    // Both spellings are tried because the parser reports the name as it was typed: "o" and
    // "output" lead to the same entry.
    for (const ToolOption& option : kOptions)
        if (name == QLatin1String(option.name) || (name.size() == 1 && name.front() == QLatin1Char(option.shortName)))
            return &option;
    return nullptr;
}

// One letter gets one dash, anything longer two: "f" becomes "-f" and "format" becomes "--format".
// This relies on no long option having a single letter.
QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// The parser reports unknown names without their dashes, so "--x" and "-x"
// both come as "x": the arguments tell which was written.
QString AsWritten(const QString& name, const QStringList& arguments)
{
    // The underscore is there because `long` is a keyword.
    const QString long_ = QStringLiteral("--") + name;
    for (const QString& argument : arguments.mid(1)) {
        // After a bare "--" the arguments are positional, so a match there would not be the
        // unknown option.
        if (argument == u"--") break;
        // For "--colour=red" the name is "colour" and the result "--colour", without the value. An
        // empty name comes from something like "--=x"; the whole argument is returned then, as
        // "--" alone would read as the end of the options.
        if (argument == long_ || argument.startsWith(long_ + u'=')) return name.isEmpty() ? argument : long_;
    }
    // With no long spelling found, the letter came from a short group: the "x" of "-xq" is shown
    // as "-x".
    return u'-' + name;
}

// QCommandLineParser's own messages, in the words and style of the others.
QString ParserError(const QCommandLineParser& parser, const QStringList& arguments)
{
    // Unknown names are reported before other faults, and together in one message, so the user can
    // correct them in one go.
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // An option given twice is named once.
        unknown.removeDuplicates();
        QStringList written;
        for (const QString& name : unknown) written << u'\'' + AsWritten(name, arguments) + u'\'';
        return (written.size() == 1 ? QStringLiteral("unknown option %1") : QStringLiteral("unknown options %1"))
            .arg(written.join(QStringLiteral(", ")));
    }
    // These match Qt's untranslated sentences. The first captures dashes and name apart, so that
    // the name can be looked up and the option still be shown as typed: "-o" without a value gives
    // "missing FILE after '-o'".
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(-+)(.*)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch match = missing.match(text); match.hasMatch()) {
        const ToolOption* option = OptionNamed(match.captured(2));
        // One arg call with three values fills the places in a single pass, so a percent sign in a
        // typed name is not taken for a place marker.
        return QStringLiteral("missing %1 after '%2%3'")
            .arg(option ? QLatin1String(option->valueName) : QLatin1String("value"), match.captured(1),
                 match.captured(2));
    }
    // "--quiet=1" ends here, as "'--quiet' takes no value".
    if (const QRegularExpressionMatch match = unexpected.match(text); match.hasMatch())
        return QStringLiteral("'%1' takes no value").arg(match.captured(1));
    return text;  // none other is known; Qt's sentence is still better than none
}

// Two paths name one file when both exist and are the same file (also
// through a link), or when neither exists and they are the same path.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    // Identity can be compared only when both files exist. An output that is yet to be created
    // falls through to the comparison of paths.
    if (IdentityOfFile(a) && IdentityOfFile(b)) return SameExistingFile(a, b);
    // Makes relative names comparable: run in /work, "a.dat" and "/work/a.dat" are the same.
    return x.absoluteFilePath() == y.absoluteFilePath();
}

// Null means that the option was not given, so that the caller can choose its own default; an
// unknown format name does not return but ends in UsageError.
const FileFormat* ParseFormat(const QCommandLineParser& parser, const QString& option)
{
    if (!parser.isSet(option)) return nullptr;
    const FileFormat* format = FormatNamed(parser.value(option));
    if (!format) UsageError(QStringLiteral("unknown format \"%1\": %2").arg(parser.value(option), FormatList()));
    return format;
}

// Every line gets the indent and a line feed, the last one too, so the result can be followed
// directly by more text.
QString Indented(const QString& text, int width)
{
    QString indented;
    for (const QString& line : text.split(u'\n')) indented += QString(width, u' ') + line + u'\n';
    return indented;
}

// Replaces the markers in the tables' texts with what the format list and the column headings say.
// The steps run one after another over the whole text, so a value put in early must not contain a
// marker handled later. `text` is taken by value because replace changes it in place.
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
    // Markers are filled after the indenting and nothing is wrapped again, so the line feeds in
    // the table's descriptions have to allow for the length of the filled text.
    return Filled(text + Indented(QString::fromLatin1(command.description), 32));
}

// The heading, then the text in the lines beside it, broken between words.
QString OptionLines(const ToolOption& option, const QString& text)
{
    // One less than the column, because each word is written with a space before it: 22 blanks and
    // that space put the text at column 23.
    const QString indent(kOptionColumn - 1, u' ');
    // leftJustified pads a short heading but does not cut a long one. "  -f, --format FORMAT" has
    // 21 characters and gets one blank.
    QString lines = (QStringLiteral("  ") + OptionHeading(option)).leftJustified(indent.size());
    qsizetype lineLength = lines.size();
    for (const QString& word : text.split(u' ')) {
        // The first condition keeps a word that starts a line from being wrapped again, so a word
        // too long for any line is written whole. Otherwise, at length 75, a word of four letters
        // still fits (75 + 1 + 4 = 80) and one of five moves to the next line.
        if (lineLength > indent.size() && lineLength + 1 + word.size() > kLineWidth) {
            lines += u'\n' + indent;
            lineLength = indent.size();
        }
        lines += u' ' + word;
        lineLength += 1 + word.size();
    }
    return lines + u'\n';
}

// Changes the first letter only and adds the full stop: "no summary line" becomes "No summary
// line." The text must not be empty, since front() needs a character.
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
    // Options that Command::Help takes, here help and version, are printed as a plain sentence.
    // The others start with their commands, as in "check, import: no summary line."
    for (const ToolOption& option : kOptions) {
        const QString description = DescriptionOf(option);
        options +=
            OptionLines(option, Takes(option, Command::Help) ? Sentence(description)
                                                             : CommandsTaking(option).join(QStringLiteral(", ")) +
                                                                   QStringLiteral(": ") + description + u'.');
    }
    return options;
}

// HelpText appends this after its place markers have been filled, so a percent sign in it would be
// printed as it stands.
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
    // The width of -8 pads names on the right to eight characters, which lines up the help beside
    // them; a longer name is not cut.
    for (const FileFormat& format : FileFormats())
        formats += QStringLiteral("  %1%2\n").arg(FromLatin1(format.name), -8).arg(FromLatin1(format.help));
    return formats;
}

}  // namespace

// A view of the constant table, so it stays valid for the whole run.
std::span<const ToolOption> ToolOptions() { return kOptions; }

// `commands` is a set of bits; the option applies if it shares one with the command. For quiet,
// which lists Check and Import, the answer for Show is false.
bool Takes(const ToolOption& option, Command command) { return (option.commands & CommandsOf({command})) != 0; }

// Gives "-o, --output FILE" with a letter and a value, and "--strict" with neither.
QString OptionHeading(const ToolOption& option)
{
    QString heading;
    if (option.shortName) heading += u'-' + QString(QLatin1Char(option.shortName)) + QStringLiteral(", ");
    heading += QStringLiteral("--") + QLatin1String(option.name);
    if (option.valueName) heading += u' ' + QLatin1String(option.valueName);
    return heading;
}

QString DescriptionOf(const ToolOption& option) { return Filled(QString::fromLatin1(option.description)); }

// Follows the order of kCommands, not that of the option's own list. "help" does not appear, since
// it has no entry there.
QStringList CommandsTaking(const ToolOption& option)
{
    QStringList names;
    for (const CommandHelp& command : kCommands)
        if (Takes(option, command.command)) names << QLatin1String(command.name);
    return names;
}

QStringList CommandNames()
{
    QStringList names;
    for (const CommandHelp& command : kCommands) names << QLatin1String(command.name);
    // Added by hand because "help" is a command to the user but has no row in kCommands.
    return names << QStringLiteral("help");
}

// Gives no value for "version", which exists only as the option --version.
std::optional<Command> CommandNamed(const QString& name)
{
    if (name == u"help") return Command::Help;
    if (const CommandHelp* command = CommandHelpNamed(name)) return command->command;
    return std::nullopt;
}

// Expects the program's name as the first argument, as QCommandLineParser does. For help and
// --version it returns early, without asking for a file or checking the other options.
Invocation ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // getopt's way: -fcsv and -oOUT carry their values; long options take --.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options of all commands are registered together, since the command is not known before
    // parsing. Whether the chosen command takes an option is checked later, which allows a message
    // such as "show takes no -f".
    for (const ToolOption& option : kOptions) {
        QStringList names{QLatin1String(option.name)};
        if (option.shortName) names.prepend(QString(QLatin1Char(option.shortName)));
        // An empty value name makes the option a plain switch; that is how a null valueName in the
        // table works.
        parser.addOption(QCommandLineOption(names, QString(), QLatin1String(option.valueName)));
    }
    if (!parser.parse(arguments)) UsageError(ParserError(parser, arguments));

    Invocation invocation;
    QStringList positional = parser.positionalArguments();
    // "help" counts only as the first positional argument. It is settled before --help and
    // --version, which have no effect beside it.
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
        // A name that is no command is passed over here, so --help gives the general text instead
        // of an error.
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
    if (positional.size() < 2) UsageError(QStringLiteral("%1: no file given").arg(name));
    if (positional.size() > 2)
        UsageError(QStringLiteral("%1: one file only, not also \"%2\"").arg(name, positional[2]));
    invocation.file = positional[1];

    // OptionNamed cannot return null here: parse has already refused names that were not
    // registered from kOptions.
    for (const QString& given : parser.optionNames())
        if (!Takes(*OptionNamed(given), invocation.command))
            UsageError(QStringLiteral("%1 takes no %2").arg(name, Dashed(given)));
    // value() gives an empty string for an option that was not given, and the last value if it was
    // repeated. The checks below therefore use emptiness to mean "not given".
    invocation.output = parser.value(QStringLiteral("output"));
    invocation.into = parser.value(QStringLiteral("into"));
    invocation.quiet = parser.isSet(QStringLiteral("quiet"));
    invocation.strict = parser.isSet(QStringLiteral("strict"));

    if (invocation.command == Command::Export) {
        invocation.format = ParseFormat(parser, QStringLiteral("format"));
        // The first entry of FileFormats is the default, the same one that %D names in the help,
        // so reordering that list changes both.
        if (!invocation.format) invocation.format = &FileFormats().front();
    }
    if (invocation.command == Command::Import) {
        // The input format is settled in three steps: --from, then the ending of the file's name
        // unless it is "-", then CSV. From there on `from` is dereferenced without a check.
        invocation.from = ParseFormat(parser, QStringLiteral("from"));
        // CSV, as import always read, unless the name or --from says otherwise.
        if (!invocation.from && invocation.file != kStandardStream) invocation.from = FormatOfFile(invocation.file);
        if (!invocation.from) invocation.from = FormatNamed(u"csv");
        if (invocation.output.isEmpty() && invocation.into.isEmpty())
            UsageError(QStringLiteral("import needs -o OUT.dat or --into EXISTING.dat"));
        // A format whose `read` is set brings a whole inventory, which cannot be added to another
        // row by row. This check and the next depend on CSV leaving it unset.
        if (!invocation.into.isEmpty() && invocation.from->read)
            UsageError(QStringLiteral("import --into takes CSV rows; a %1 file is a whole inventory: use -o")
                           .arg(FromLatin1(invocation.from->name)));
        if (invocation.strict && invocation.from->read)
            UsageError(QStringLiteral("import --strict applies to CSV rows only"));
    }
    // Matters for export and import, the commands that take -o. "-" is left out on either side
    // because it names a stream and not a file, so reading from and writing to "-" together is
    // accepted.
    if (!invocation.output.isEmpty() && invocation.output != kStandardStream && invocation.file != kStandardStream &&
        SameFile(invocation.output, invocation.file))
        UsageError(QStringLiteral("the output \"%1\" would replace the input file").arg(invocation.output));
    return invocation;
}

// Help as the topic gives the general text with all commands and options. Another topic gives that
// command's synopsis, its own options and the exit status.
QString HelpText(Command topic)
{
    if (topic != Command::Help) {
        const CommandHelp& command = HelpOf(topic);
        QString text = QStringLiteral("Usage:\n") + CommandSynopsis(command);
        text += QStringLiteral("\nOptions:\n") + OptionsOf(topic);
        // Only these two have options that take a format, so the other commands go without the
        // list.
        if (topic == Command::Export || topic == Command::Import) text += u'\n' + FormatsSection();
        return text + u'\n' + QString::fromLatin1(kExitStatus);
    }
    QString commands;
    for (const CommandHelp& command : kCommands) commands += CommandSynopsis(command);
    // The six values go into one arg call and are filled in a single pass, so a percent sign
    // within the commands or options is not taken for a later place marker. Their order must
    // follow the numbers in the text.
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
               "%2"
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
               .arg(commands, AllOptions(), FormatsSection(), QString::fromStdU16String(Joined(kCarColumns, u",")),
                    QStringView(kIdColumn).toString(), WholeInventoryFormats()) +
           QString::fromLatin1(kExitStatus);
}
