#include "tool/HelpText.h"

#include "tool/CommandTable.h"
#include "tool/FileFormats.h"
#include "tool/InventoryWarnings.h"
#include "tool/ToolError.h"

#include "exchange/CsvLayout.h"
#include "exchange/InventoryName.h"

#include <QRegularExpression>

namespace {

// Where the descriptions of options begin in the help, and where lines end.
constexpr int kOptionColumn = 23;
constexpr int kLineWidth = 80;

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
        .replace(QStringLiteral("%N"), QString::number(kWarningsOfEachKind))
        .replace(QStringLiteral("%M"), QString::number(kInventoryNameLimit))
        .replace(QStringLiteral("%C"), QString::fromStdU16String(Joined(kCarColumnHeadings, u", ")));
}

// What the option does, with the format names filled in.
QString DescriptionOf(const ToolOption& option) { return Filled(QString::fromLatin1(option.description)); }

QStringList Usages(const ToolCommand& command) { return Filled(QString::fromLatin1(command.usage)).split(u'\n'); }

// A command and its options, for --help.
QString CommandSynopsis(const ToolCommand& command)
{
    QString text;
    for (const QString& usage : Usages(command)) text += QStringLiteral("  ") + usage + u'\n';
    return text + Indented(Filled(QString::fromLatin1(command.description)), 32);
}

// The usage lines of one command's help, each a whole command line; one too
// long for a line goes on under its first argument, never breaking "[-d SEP]".
QString UsageLines(const ToolCommand& command)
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
    for (const ToolOption& option : ToolOptions())
        if (Takes(option, command)) options += OptionLines(option, Sentence(DescriptionOf(option)));
    return options;
}

// Every option, with the commands that take it where it is not for all.
QString AllOptions()
{
    QString options;
    for (const ToolOption& option : ToolOptions()) {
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

constexpr CommandSet kEveryCommand{Command::Help,   Command::Show, Command::Check, Command::Export,
                                   Command::Import, Command::Push, Command::Pull,  Command::Inventories};
constexpr CommandSet kServerCommands{Command::Push, Command::Pull, Command::Inventories};

// clang-format off
const ExitCase kExitCases[] = {
    {ExitCode::Success, {Command::Help}, "Done; on import, every row was taken."},
    {ExitCode::Success, CommandSet{Command::Show, Command::Export} | kServerCommands, "Done."},
    {ExitCode::Success, {Command::Check}, "The file is sound; without --strict, also when it warns."},
    {ExitCode::Success, {Command::Import}, "Done; every row was taken."},
    {ExitCode::Faults, {Command::Check}, "The file is damaged, or with --strict holds what it warns of."},
    {ExitCode::Faults, {Command::Import}, "Some rows were rejected; the output was still written with "
                                                      "the rows taken."},
    {ExitCode::Faults, {Command::Export}, "With -f csv, some texts held a lone surrogate and were "
                                                      "written with U+FFFD; the output was written."},
    {ExitCode::Usage, kEveryCommand, "Usage error: unknown command or option, missing or extra argument."},
    {ExitCode::Usage, {Command::Help}, "Also binary data (SQLite, .dat) for a terminal: use -o FILE."},
    {ExitCode::Usage, {Command::Export}, "Also SQLite data for a terminal: use -o FILE."},
    {ExitCode::Usage, {Command::Import, Command::Pull}, "Also -o - for a terminal: .dat data is "
                                                                    "binary; name a file."},
    {ExitCode::Usage, {Command::Help, Command::Push, Command::Pull}, "Also a name --as gives that a server cannot "
                                                                     "take (see --as)."},
    {ExitCode::FileError, kEveryCommand, "A file could not be read, loaded or written, or is not a regular file (a "
                                         "FIFO, a device, a folder); nothing was written. Also when standard output "
                                         "or standard error cannot be written (a full disk, a file size limit)."},
    {ExitCode::FileError, {Command::Help, Command::Import},
     "Also when import --into finds the inventory locked by another writer for 30 seconds."},
    {ExitCode::FileError, CommandSet{Command::Help} | kServerCommands,
     "Also when PostgreSQL's client library (libpq) cannot be loaded, or the server cannot be reached, refuses "
     "the login, fails or drops the connection (with libpq's reason), or refuses the inventory; the server keeps "
     "what it had."},
    {ExitCode::FileError, {Command::Help, Command::Push},
     "Also when push --if-revision finds another revision on the server, or another push holds the inventory "
     "for 30 seconds."},
};
// clang-format on

// Whether the full table words the status as a whole, not command by command.
bool HasWordsOfItsOwn(ExitCode code)
{
    for (const ExitCase& exitCase : kExitCases)
        if (exitCase.code == code && exitCase.commands.Has(Command::Help)) return true;
    return false;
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
            else if (!exitCase.commands.Has(topic))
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

QString OptionHeading(const ToolOption& option)
{
    QString heading;
    if (option.shortName) heading += u'-' + QString(QLatin1Char(option.shortName)) + QStringLiteral(", ");
    heading += QStringLiteral("--") + QLatin1String(option.name);
    if (option.valueName) heading += u' ' + QLatin1String(option.valueName);
    return heading;
}

QString HelpText(Command topic)
{
    if (topic != Command::Help) {
        const ToolCommand& command = ToolCommandOf(topic);
        QString text = UsageLines(command) + u'\n' + Filled(QString::fromLatin1(command.description)) + u'\n';
        text += QStringLiteral("\nOptions:\n") + OptionsOf(topic);
        if (topic == Command::Export || topic == Command::Import) text += u'\n' + FormatsSection();
        return text + u'\n' + ExitStatusSection(topic);
    }
    QString commands;
    for (const ToolCommand& command : ToolCommands())
        if (command.usage) commands += CommandSynopsis(command);
    return QStringLiteral(
               "Usage: ostrivan-dat COMMAND FILE [OPTIONS]\n"
               "Shows, checks, exports and imports Ostrivan inventory files (.dat), and pushes\n"
               "and pulls them to and from a PostgreSQL server.\n"
               "A FILE of - is standard input. ostrivan-dat help COMMAND, or COMMAND --help,\n"
               "explains one command and its options. CONNINFO is a libpq connection string or\n"
               "URI; the PG* environment and ~/.pgpass apply as with psql, and messages show a\n"
               "password as ***. Give a password by PGPASSWORD, ~/.pgpass or a service file\n"
               "(PGSERVICE) rather than in CONNINFO, which every local user can read while the\n"
               "tool runs; when the server asks for one that was not given, the tool asks for\n"
               "it on the terminal, as psql does. Long work (a load, a save, a push or a pull\n"
               "of more than two seconds) shows its progress on a terminal.\n"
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
