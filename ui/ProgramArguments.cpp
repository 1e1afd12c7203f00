/*
 * Turns the command line into one ProgramArguments value and supplies the help text. The loop
 * returns at the first argument that settles the outcome. A file name is only remembered, so a
 * later --help or a usage error still wins over it. Nothing is printed or opened here; the caller
 * acts on the result.
 */
#include "ui/ProgramArguments.h"

#include "file/SystemPaths.h"

namespace {
ProgramArguments UsageError(const QString& reason)
{
    return {ProgramArguments::Action::UsageError, {}, QStringLiteral("ostrivan: %1 (see ostrivan --help)").arg(reason)};
}
}  // namespace

ProgramArguments ReadProgramArguments(int argc, const char* const* argv)
{
    QString file;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = FromSystemPath(argv[i]);
        // Only the first "--" is dropped; a second one is taken as the file name.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--help")) {
            return {ProgramArguments::Action::PrintHelp, {}, {}};
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            return {ProgramArguments::Action::PrintVersion, {}, {}};
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            // A lone "-" does not get here: it counts as a file name.
            return UsageError(QStringLiteral("unknown option \"%1\"").arg(ShownWithEscapes(argument)));
        } else if (!file.isEmpty()) {
            return UsageError(QStringLiteral("one file at most"));
        } else if (argument.isEmpty()) {
            // Refused because an empty `file` in the result means that none was given.
            return UsageError(QStringLiteral("the file name is empty"));
        } else {
            file = argument;
        }
    }
    return {ProgramArguments::Action::ShowWindow, file, {}};
}

QString ProgramHelp()
{
    return QStringLiteral(
        "Usage: ostrivan [FILE]\n"
        "       ostrivan --help | --version\n"
        "\n"
        "Keeps an inventory of cars in one window. FILE is opened at start as Open\n"
        "opens it: an inventory (.dat, .json, .sqlite, .sqlite3, .db) or a CSV table\n"
        "(.csv), whose rows become a new inventory. When it cannot be opened, the\n"
        "window starts Untitled and says why.\n"
        "\n"
        "Options:\n"
        "  --help     Print this help and exit.\n"
        "  --version  Print the version and exit.\n"
        "  --         End the options: a FILE after it may begin with '-'.\n");
}
