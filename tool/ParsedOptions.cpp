/*
 * Builds a QCommandLineParser from the table of options, reads the arguments once in the
 * constructor, and answers the later questions from that one result. When the parser refuses the
 * arguments, its complaint is reworded and passed to UsageError.
 */
#include "tool/ParsedOptions.h"

#include "tool/NearestName.h"
#include "tool/UsageError.h"

#include <QRegularExpression>

namespace {

// The parser reports unknown names without their dashes, so "--x" and "-x"
// both come as "x": the arguments tell which was written.
QString AsWritten(const QString& name, const QStringList& arguments)
{
    const QString long_ = QStringLiteral("--") + name;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--") break;
        // An empty name comes from an argument such as "--=x"; "--" alone would say little, so the
        // argument is shown whole.
        if (argument == long_ || argument.startsWith(long_ + u'=')) return name.isEmpty() ? argument : long_;
    }
    return u'-' + name;
}

// A long option mistyped: the one it was likely meant to be.
QString NearestOption(const QString& written)
{
    // One letter after a single dash is too short to guess from.
    if (!written.startsWith(QStringLiteral("--"))) return QString();
    QStringList names;
    for (const ToolOption& option : ToolOptions()) names << QLatin1String(option.name);
    // For "--ouput", "ouput" has five letters, so one edit is allowed, and "output" is one
    // inserted letter away.
    const std::optional<QString> nearest = NearestName(written.mid(2), names);
    return DidYouMean(nearest ? std::optional(QStringLiteral("--") + *nearest) : std::nullopt);
}

// QCommandLineParser's own messages, in the words and style of the others.
QString ParserError(const QCommandLineParser& parser, const QStringList& arguments)
{
    // Unknown names are looked at first, so they win over a missing value in the same command
    // line.
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // The parser lists a name once for each time it was given; "--x --x" is still one unknown
        // option and gets the guess.
        unknown.removeDuplicates();
        if (unknown.size() == 1) {
            const QString name = AsWritten(unknown.front(), arguments);
            return QStringLiteral("unknown option '%1'%2").arg(name, NearestOption(name));
        }
        QStringList written;
        for (const QString& name : unknown) written << u'\'' + AsWritten(name, arguments) + u'\'';
        return QStringLiteral("unknown options %1").arg(written.join(QStringLiteral(", ")));
    }
    // Both patterns follow Qt's English sentences to the letter; a sentence worded otherwise falls
    // through to the last return.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(-+)(.*)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch match = missing.match(text); match.hasMatch()) {
        const ToolOption* option = ToolOptionNamed(match.captured(2));
        return QStringLiteral("missing %1 after '%2%3'")
            .arg(option ? QLatin1String(option->valueName) : QLatin1String("value"), match.captured(1),
                 match.captured(2));
    }
    if (const QRegularExpressionMatch match = unexpected.match(text); match.hasMatch())
        return QStringLiteral("'%1' takes no value").arg(match.captured(1));
    return text;  // none other is known; Qt's sentence is still better than none
}

QString LongName(Option option) { return QLatin1String(ToolOptionOf(option).name); }

}  // namespace

ParsedOptions::ParsedOptions(const QStringList& arguments)
{
    // The other mode would read -fcsv as one long option named "fcsv".
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const ToolOption& option : ToolOptions()) {
        QStringList names{QLatin1String(option.name)};
        if (option.shortName) names.prepend(QString(QLatin1Char(option.shortName)));
        // An empty value name makes the option a switch, which takes no value.
        parser_.addOption(QCommandLineOption(names, QString(), QLatin1String(option.valueName)));
    }
    // Unlike process(), parse() leaves the reporting of errors to the caller.
    if (!parser_.parse(arguments)) UsageError(ParserError(parser_, arguments));
}

bool ParsedOptions::IsSet(Option option) const { return parser_.isSet(LongName(option)); }

QString ParsedOptions::Value(Option option) const { return parser_.value(LongName(option)); }

std::vector<GivenOption> ParsedOptions::Given() const
{
    std::vector<GivenOption> given;
    // An option given twice comes twice here, each time under the name it was written with.
    for (const QString& name : parser_.optionNames()) given.push_back({ToolOptionNamed(name), name});
    return given;
}
