/*
 * Turns the argument list into one Invocation, or ends with a usage error. Help and version
 * requests are settled first and return early, so they need no operand. Otherwise the command's
 * table row decides what the operand means, which options are allowed and which further check runs
 * last.
 */
#include "tool/CommandLine.h"

#include "tool/CommandTable.h"
#include "tool/NearestName.h"
#include "tool/ParsedOptions.h"
#include "tool/UsageError.h"

namespace {

// The name "q" becomes "-q" and "quiet" becomes "--quiet".
QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// The command `help NAME` or `NAME --help` explains; help itself is none.
std::optional<Command> TopicNamed(const QString& name)
{
    const std::optional<Command> command = CommandNamed(name);
    // A row without usage text has nothing to explain, which is how help itself drops out.
    return command && ToolCommandOf(*command).usage ? command : std::nullopt;
}

QStringList TopicNames()
{
    QStringList names = CommandNames();
    // Suggestions come only from names that TopicNamed accepts, so a mistyped topic is never
    // answered with "help".
    names.removeIf([](const QString& name) { return !TopicNamed(name); });
    return names;
}

}  // namespace

Invocation ParseCommandLine(const QStringList& arguments)
{
    const ParsedOptions options(arguments);
    Invocation invocation;
    const QStringList positional = options.Positional();
    // An unknown first word gives an empty optional, which compares unequal to Help and falls
    // through.
    if (!positional.isEmpty() && CommandNamed(positional.front()) == Command::Help) {
        if (positional.size() > 2) UsageError(QStringLiteral("help: one command only"));
        if (positional.size() == 2) {
            const std::optional<Command> topic = TopicNamed(positional[1]);
            if (!topic)
                UsageError(QStringLiteral("help: unknown command \"%1\"%2")
                               .arg(positional[1], DidYouMean(NearestName(positional[1], TopicNames()))));
            invocation.helpTopic = *topic;
        }
        return invocation;
    }
    if (options.IsSet(Option::Help)) {
        // Unlike "help NAME", an unknown name before --help is no error and gets the general help.
        if (!positional.isEmpty()) invocation.helpTopic = TopicNamed(positional.front()).value_or(Command::Help);
        return invocation;
    }
    // Tested after --help, so help wins when both are given.
    if (options.IsSet(Option::Version)) {
        invocation.command = Command::Version;
        return invocation;
    }

    if (positional.isEmpty()) UsageError(QStringLiteral("no command given"));
    const QString& name = positional.front();
    const std::optional<Command> named = CommandNamed(name);
    if (!named)
        UsageError(QStringLiteral("unknown command \"%1\"%2").arg(name, DidYouMean(NearestName(name, CommandNames()))));
    const ToolCommand& command = ToolCommandOf(*named);
    invocation.command = command.command;
    const bool fromServer = command.operand == Operand::Connection;
    const QString what = fromServer ? QStringLiteral("connection") : QStringLiteral("file");
    if (positional.size() < 2) UsageError(QStringLiteral("%1: no %2 given").arg(name, what));
    if (positional.size() > 2)
        UsageError(QStringLiteral("%1: one %2 only, not also \"%3\"").arg(name, what, positional[2]));
    (fromServer ? invocation.server : invocation.file) = positional[1];

    // Runs before the values are used, so "show a.dat -q" is refused instead of ignoring -q. The
    // message repeats the spelling the user chose.
    for (const GivenOption& given : options.Given())
        if (!command.options.Has(given.option->option))
            UsageError(QStringLiteral("%1 takes no %2").arg(name, Dashed(given.writtenName)));
    invocation.output = options.Value(Option::Output);
    invocation.into = options.Value(Option::Into);
    invocation.quiet = options.IsSet(Option::Quiet);
    invocation.strict = options.IsSet(Option::Strict);
    invocation.all = options.IsSet(Option::All);
    // Must stay last: ValidateImport, for one, reads file, output, into and strict, set above.
    if (command.validate) command.validate(options, invocation);
    return invocation;
}
