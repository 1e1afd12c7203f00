/*
 * Turns the command line into one ProgramArguments value, without opening or starting anything. A
 * single pass sorts each word into Qt's options, the program's own or the file, and the first
 * help, version or error ends it. Rules that join several options are checked after the pass, when
 * their order no longer matters. An empty string stands for not given throughout, which is why
 * empty values are refused.
 */
#include "ui/ProgramArguments.h"

#include "file/SystemPaths.h"

#include <QStringList>

namespace {
ProgramArguments Only(ProgramArguments::Action action)
{
    ProgramArguments arguments;
    arguments.action = action;
    return arguments;
}

ProgramArguments UsageError(const QString& reason)
{
    ProgramArguments arguments = Only(ProgramArguments::Action::UsageError);
    arguments.error = QStringLiteral("ostrivan: %1 (see ostrivan --help)").arg(reason);
    return arguments;
}

// The options QGuiApplication and QApplication read (on X11 too), as they
// name them without the dash: those that take the next argument as their
// value, and those that stand alone.
const QStringList kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",   "visual"};
// Kept apart from the others because the word after one of these is read on its own.
const QStringList kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// "style" for "-style" or "--style"; empty for anything else.
QString OptionName(const QString& argument)
{
    // Two dashes are tried first; otherwise "--style" would yield "-style" and match no name in
    // the lists.
    if (argument.startsWith(QLatin1String("--"))) return argument.mid(2);
    if (argument.startsWith(u'-')) return argument.mid(1);
    return {};
}
}  // namespace

ProgramArguments ReadProgramArguments(const QStringList& words)
{
    QString file, server, inventory;
    // Positions in words, where 0 is the program itself, so reading starts at 1.
    std::vector<int> qtArguments;
    bool platformNamed = false;
    bool optionsEnded = false;
    const int argc = int(words.size());
    for (int i = 1; i < argc; ++i) {
        const QString& argument = words[i];
        // After "--" the name is empty and matches neither list, so every later word is taken as a
        // file.
        const QString name = optionsEnded ? QString() : OptionName(argument);
        if (kQtFlags.contains(name)) {
            qtArguments.push_back(i);
        } else if (kQtOptionsWithValue.contains(name)) {
            if (i + 1 == argc) return UsageError(QStringLiteral("option \"%1\" needs a value").arg(argument));
            // Option and value go in together: "-style" at 2 adds 2 and 3, and the loop goes on at
            // 4.
            qtArguments.insert(qtArguments.end(), {i, i + 1});
            platformNamed = platformNamed || name == QLatin1String("platform");
            ++i;
        } else if (!optionsEnded && (argument == QLatin1String("--server") || argument == QLatin1String("--as"))) {
            if (i + 1 == argc) return UsageError(QStringLiteral("option \"%1\" needs a value").arg(argument));
            QString& value = argument == QLatin1String("--server") ? server : inventory;
            // The next word is the value whatever it looks like: in "--server --as X" the server
            // becomes "--as" and X the file, and the pair check below refuses it.
            value = words[++i];
            if (value.isEmpty()) return UsageError(QStringLiteral("option \"%1\" needs a value").arg(argument));
        } else if (!optionsEnded && argument == QLatin1String("--")) {
            // Only the first "--" ends the options; a second one is a file name.
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--help")) {
            // Returns at once, so later words go unread, but an error in an earlier word has
            // already won.
            return Only(ProgramArguments::Action::PrintHelp);
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            return Only(ProgramArguments::Action::PrintVersion);
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            // A lone "-" is too short to be an option and goes on as a file name.
            return UsageError(QStringLiteral("unknown option \"%1\"").arg(ShownWithEscapes(argument)));
        } else if (!file.isEmpty()) {
            // Tested before the empty name, so an empty second word is also reported as one file
            // too many.
            return UsageError(QStringLiteral("one file at most"));
        } else if (argument.isEmpty()) {
            return UsageError(QStringLiteral("the file name is empty"));
        } else {
            file = argument;
        }
    }
    // True when exactly one of the two was given.
    if (server.isEmpty() != inventory.isEmpty()) return UsageError(QStringLiteral("--server and --as go together"));
    if (!server.isEmpty() && !file.isEmpty()) return UsageError(QStringLiteral("a file or a server, not both"));
    ProgramArguments arguments;
    arguments.file = file;
    arguments.server = server;
    arguments.inventory = inventory;
    // Qt's words are handed on by position only; their values are not checked here.
    arguments.qtArguments = qtArguments;
    arguments.platformNamed = platformNamed;
    return arguments;
}

// Written by hand, apart from the reader above: an option added there needs its line here too.
QString ProgramHelp()
{
    return QStringLiteral(
        "Usage: ostrivan [FILE]\n"
        "       ostrivan --server CONNINFO --as NAME\n"
        "       ostrivan --help | --version\n"
        "\n"
        "Keeps an inventory of cars in one window. FILE is opened at start as Open\n"
        "opens it: an inventory (.dat, .json, .sqlite, .sqlite3, .db) or a CSV table\n"
        "(.csv), whose rows become a new inventory. When it cannot be opened, the\n"
        "window starts Untitled and says why.\n"
        "\n"
        "With --server, the inventory NAME on the PostgreSQL server CONNINFO (a\n"
        "libpq connection string, URI or service=NAME) is opened instead, as Open\n"
        "from Server opens it; the PG* environment and ~/.pgpass apply.\n"
        "\n"
        "Options:\n"
        "  --server CONNINFO  The server to open an inventory from.\n"
        "  --as NAME          That inventory's name on the server.\n"
        "  --help             Print this help and exit.\n"
        "  --version          Print the version and exit.\n"
        "  --                 End the options: a FILE after it may begin with '-'.\n"
        "\n"
        "The options of every Qt program work too: -style NAME, -platform NAME,\n"
        "-reverse and the others.\n");
}
