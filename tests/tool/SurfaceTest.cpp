// The bash completion, the man page and the usage lines of the help are
// written by hand; these checks hold them to the tool's tables of commands,
// options and formats, so that none names what the others do not.

#include "tool/CommandTable.h"
#include "tool/FileFormats.h"
#include "tool/HelpText.h"
#include "tool/ToolOptions.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

QString SourceFile(const QString& path)
{
    QFile file(QStringLiteral(OSTRIVAN_SOURCE_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The sorted words, for a comparison that shows what differs.
std::string Sorted(QStringList words)
{
    words.removeDuplicates();
    std::sort(words.begin(), words.end());
    return words.join(u' ').toStdString();
}

QStringList Words(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[ |]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// The last capture of every match.
QStringList Captured(const QString& text, const QString& pattern)
{
    QStringList captures;
    QRegularExpressionMatchIterator matches =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        captures << match.captured(match.lastCapturedIndex());
    }
    return captures;
}

QString CapturedOnce(const QString& text, const QString& pattern)
{
    const QStringList captures = Captured(text, pattern);
    EXPECT_EQ(captures.size(), 1) << pattern.toStdString();
    return captures.value(0);
}

QStringList FormatNames()
{
    QStringList names;
    for (const FileFormat& format : FileFormats()) names << FromLatin1(format.name);
    return names;
}

QStringList FormatEndings()
{
    QStringList endings;
    for (const FileFormat& format : FileFormats())
        for (std::string_view extension : format.extensions)
            if (!extension.empty()) endings << FromLatin1(extension.substr(1));
    return endings;
}

QString LongName(const ToolOption& option) { return QStringLiteral("--") + QLatin1String(option.name); }

QStringList LongNamesTakenBy(Command command)
{
    QStringList names;
    for (const ToolOption& option : ToolOptions())
        if (Takes(option, command)) names << LongName(option);
    return names;
}

// Both spellings of the options that take that kind of value.
QStringList SpellingsTaking(const char* valueName)
{
    QStringList names;
    for (const ToolOption& option : ToolOptions()) {
        if (!option.valueName || qstrcmp(option.valueName, valueName) != 0) continue;
        if (option.shortName) names << u'-' + QString(QLatin1Char(option.shortName));
        names << LongName(option);
    }
    return names;
}

// The option names in a text, both spellings, without their dashes:
// "--into" and "-o" as in the help, "\-\-into" and "\-o" as in troff.
QStringList OptionNamesIn(const QString& text)
{
    return Captured(text, QStringLiteral(R"((?<![\w\\-])\\?-(?:\\?-([a-z][a-z-]*)|([a-z])))"));
}

bool Names(const ToolOption& option, const QString& name)
{
    return name == QLatin1String(option.name) || (name.size() == 1 && name.front() == QLatin1Char(option.shortName));
}

// Every option the text names is one of the tool's, and one that `command`
// takes where it is given.
void ExpectOnlyOptionsOf(const QString& text, std::optional<Command> command, const std::string& where)
{
    const auto options = ToolOptions();
    for (const QString& name : OptionNamesIn(text)) {
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const ToolOption& o) { return Names(o, name); });
        EXPECT_TRUE(option != options.end() && (!command || Takes(*option, *command)))
            << where << " names " << (name.size() == 1 ? "-" : "--") << name.toStdString() << ", which "
            << (command ? "that command" : "the tool") << " does not take";
    }
}

QString ManSection(const QString& page, const QString& name)
{
    const qsizetype start = page.indexOf(QStringLiteral("\n.SH ") + name + u'\n');
    EXPECT_GE(start, 0) << name.toStdString();
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end - start);
}

// ".BR \-o ", " \-\-output " " \fIFILE\fR" as the help writes it: "-o, --output FILE".
QString AsHelpHeading(QString troff)
{
    troff.remove(QRegularExpression(QStringLiteral(R"(^\.BR? |"|\\f[IR])")));
    troff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return troff.simplified().replace(QStringLiteral(" ,"), QStringLiteral(","));
}

TEST(ToolSurface, TheCompletionOffersWhatTheToolTakes)
{
    const QString completion = SourceFile(QStringLiteral("res/ostrivan-dat.bash-completion"));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"re(local commands="([^"]*)")re")))),
              Sorted(CommandNames()));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"re(local formats="([^"]*)")re")))),
              Sorted(FormatNames()));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"(^\s*(-.*)\)\n.*\$formats)")))),
              Sorted(SpellingsTaking("FORMAT")));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"(^\s*(-.*)\)\n\s*_filedir$)")))),
              Sorted(SpellingsTaking("FILE")));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"re(local delimiters="([^"]*)")re")))),
              Sorted(DelimiterNames()));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"(^\s*(-.*)\)\n(?:\s*#.*\n)?.*\$delimiters)")))),
              Sorted(SpellingsTaking("SEP")));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"re(-W "\$commands ([^"]*)")re")))),
              Sorted(LongNamesTakenBy(Command::Help)));
    QStringList topics = CommandNames();
    topics.removeAll(QStringLiteral("help"));
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"re(help\)\n.*-W "([^"]*)")re")))), Sorted(topics));
    for (const QString& name : topics) {
        SCOPED_TRACE(name.toStdString());
        const QString options =
            CapturedOnce(completion, QStringLiteral(R"re(^\s*%1\) options="(.*)" ;;$)re").arg(name));
        EXPECT_EQ(Sorted(Words(options)), Sorted(LongNamesTakenBy(*CommandNamed(name))));
    }
    EXPECT_EQ(Sorted(Words(CapturedOnce(completion, QStringLiteral(R"(_filedir '@\((.*)\)')")))),
              Sorted(FormatEndings()));
}

TEST(ToolSurface, TheManPageNamesWhatTheToolTakes)
{
    const QString page = SourceFile(QStringLiteral("res/man/ostrivan-dat.1.in"));
    const QString synopsis = ManSection(page, QStringLiteral("SYNOPSIS"));
    EXPECT_EQ(Sorted(Captured(synopsis, QStringLiteral(R"(^\.B ostrivan-dat (\w+)$)"))), Sorted(CommandNames()));
    for (const QString& usage : synopsis.split(QStringLiteral("\n.br\n"))) {
        const QString name = CapturedOnce(usage, QStringLiteral(R"(^\.B ostrivan-dat (\w+)$)"));
        ExpectOnlyOptionsOf(usage, CommandNamed(name).value_or(Command::Help), "the synopsis of " + name.toStdString());
    }
    EXPECT_EQ(Sorted(Words(CapturedOnce(synopsis, QStringLiteral(R"(^\.IR (\w+(?: \| \w+)+) )")))),
              Sorted(FormatNames()));
    EXPECT_EQ(Sorted(Captured(ManSection(page, QStringLiteral("COMMANDS")), QStringLiteral(R"(^\.TP\n\.B (\w+)$)"))),
              Sorted(CommandNames()));
    EXPECT_EQ(Sorted(Captured(ManSection(page, QStringLiteral("FORMATS")), QStringLiteral(R"(^\.TP\n\.B (\w+)$)"))),
              Sorted(FormatNames()));

    // Each option under its heading as the help writes it, and the commands
    // that take it first where they are not all.
    const QString options = ManSection(page, QStringLiteral("OPTIONS"));
    QStringList headings, expected;
    for (const QString& heading : Captured(options, QStringLiteral(R"(^\.TP\n(.*)$)")))
        headings << AsHelpHeading(heading);
    for (const ToolOption& option : ToolOptions()) {
        expected << OptionHeading(option);
        if (Takes(option, Command::Help)) continue;
        const QString first = CapturedOnce(options, QStringLiteral(R"(^\.TP\n.*\\-\\-%1\b.*\n(.*)$)").arg(option.name));
        const QString takers = CommandsTaking(option).join(QStringLiteral(", "));
        EXPECT_TRUE(first.startsWith(takers + u':'))
            << first.toStdString() << " does not begin with " << takers.toStdString();
    }
    EXPECT_EQ(headings.join(u'|').toStdString(), expected.join(u'|').toStdString());

    // Without --from the ending of the name tells a whole inventory's format.
    const QString from = options.section(QStringLiteral("\\-\\-from"), 1).section(QStringLiteral("\n.TP\n"), 0, 0);
    for (const FileFormat& format : FileFormats()) {
        if (!format.read) continue;
        for (std::string_view extension : format.extensions) {
            if (extension.empty()) continue;
            const QRegularExpression named(QRegularExpression::escape(FromLatin1(extension)) + QStringLiteral("\\b"));
            EXPECT_TRUE(from.contains(named)) << "--from says nothing of " << extension;
        }
    }

    ExpectOnlyOptionsOf(page, std::nullopt, "the man page");
}

// The options sections are made from the table; what is written by hand
// around them must agree with it.
TEST(ToolSurface, TheHelpNamesOnlyTheOptionsOfItsCommand)
{
    for (const QString& name : CommandNames()) {
        const Command command = *CommandNamed(name);
        const QString help = HelpText(command);
        if (command == Command::Help)
            ExpectOnlyOptionsOf(help, std::nullopt, "--help");
        else
            ExpectOnlyOptionsOf(help.left(help.indexOf(QStringLiteral("\nOptions:"))), command,
                                "help " + name.toStdString());
    }
}

// A command's help lists only the statuses that command ends with, in its
// own words; --help lists every case, each named by its command.
TEST(ToolSurface, TheHelpListsTheExitStatusesOfItsCommand)
{
    struct Case {
        Command command;
        const char* statuses;
    };
    // clang-format off
    const Case cases[] = {
        {Command::Show,   "0 2 3"},
        {Command::Check,  "0 1 2 3"},
        {Command::Export, "0 1 2 3"},
        {Command::Import, "0 1 2 3"},
        {Command::Push,   "0 2 3"},
        {Command::Pull,   "0 2 3"},
        {Command::Inventories, "0 2 3"},
        {Command::History, "0 2 3"},
        {Command::Drop,   "0 2 3"},
        {Command::Help,   "0 1 2 3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString help = HelpText(c.command);
        const QString section = help.mid(help.indexOf(QStringLiteral("\nExit status:\n")));
        SCOPED_TRACE(section.toStdString());
        EXPECT_EQ(Captured(section, QStringLiteral(R"(^  (\d)  )")).join(u' ').toStdString(), c.statuses);
        QStringList named = Captured(section, QStringLiteral(R"(^ +(?:\d  )?(\w+):)"));
        named.removeAll(QStringLiteral("Usage"));
        EXPECT_EQ(named.join(u' ').toStdString(), c.command == Command::Help ? "check import export" : "");
    }
    EXPECT_FALSE(HelpText(Command::Check).contains(QStringLiteral("--into")));
    EXPECT_TRUE(HelpText(Command::Import).contains(QStringLiteral("--into finds the inventory locked")));
}

// Each usage line of a command's help is a whole command line, naming the
// options of that form of it as the man page's synopsis does.
TEST(ToolSurface, TheHelpsUsageLinesAreTheSynopsisOfTheManPage)
{
    QStringList manUsages;
    for (const QString& usage :
         ManSection(SourceFile(QStringLiteral("res/man/ostrivan-dat.1.in")), QStringLiteral("SYNOPSIS"))
             .split(QStringLiteral("\n.br\n"))) {
        const QString name = CapturedOnce(usage, QStringLiteral(R"(^\.B ostrivan-dat (\w+)$)"));
        if (name != u"help") manUsages << name + u' ' + OptionNamesIn(usage).join(u' ');
    }
    QStringList helpUsages;
    for (const QString& name : CommandNames()) {
        const Command command = *CommandNamed(name);
        if (command == Command::Help) continue;
        const QString help = HelpText(command);
        QString usages = help.left(help.indexOf(QStringLiteral("\n\n")));
        EXPECT_TRUE(usages.startsWith(QStringLiteral("Usage: ostrivan-dat %1 ").arg(name))) << usages.toStdString();
        // A line that goes on is indented past the command's name.
        usages.replace(QRegularExpression(QStringLiteral(R"(\n {8,})")), QStringLiteral(" "));
        for (const QString& usage : usages.split(u'\n')) {
            EXPECT_TRUE(usage.contains(QRegularExpression(QStringLiteral("^(Usage:| {6}) ostrivan-dat %1 ").arg(name))))
                << usage.toStdString();
            helpUsages << name + u' ' + OptionNamesIn(usage).join(u' ');
        }
    }
    EXPECT_EQ(helpUsages.join(u'\n').toStdString(), manUsages.join(u'\n').toStdString());
}

}  // namespace
