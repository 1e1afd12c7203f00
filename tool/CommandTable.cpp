/*
 * Holds one row for each Command value, tying its name and help text to its operand, its allowed
 * options, its check and its run function. The parser and the help text can thus work from the
 * same data, and a new command is mostly a new row. Null fields carry meaning: no usage text keeps
 * a row out of the listed names, no name means it cannot be typed as a command, and no check means
 * its options need none beyond being allowed. The lookups below walk the rows in table order, so
 * that order is also the order of the names they return.
 */
#include "tool/CommandTable.h"

#include "tool/CommandChecks.h"
#include "tool/CommandRuns.h"
#include "tool/RowOf.h"

namespace {

// Every command takes --help; --version is taken with no command only.
// clang-format off
const ToolCommand kCommands[] = {
    {Command::Show, "show", "show FILE.dat",
     "List the cars (%C)\n"
     "in file order, then the counts of brands, models\n"
     "and cars.",
     Operand::File, {Option::Help}, nullptr, RunShow},
    {Command::Check, "check", "check FILE.dat [-q] [--strict] [--all]",
     "Load the file and say whether it is sound, or what\n"
     "is wrong with it and at which byte offset. Warn of\n"
     "what loads but no edit makes: brands or models\n"
     "sharing an id, a car id at or above the next one,\n"
     "a plate on two cars, a name on two brands or on\n"
     "two models of a brand.",
     Operand::File, {Option::Strict, Option::All, Option::Quiet, Option::Help}, nullptr, RunCheck},
    {Command::Export, "export", "export FILE.dat [-f %F] [-o OUT] [-d SEP] [-q]",
     "Write the whole inventory in one of the formats\n"
     "below (%D by default) to standard output or OUT.",
     Operand::File, {Option::Output, Option::Format, Option::Delimiter, Option::Quiet, Option::Help},
     ValidateExport, RunExport},
    {Command::Import, "import",
     "import FILE -o OUT.dat [--from FORMAT] [--strict] [-d SEP] [-q]\n"
     "import FILE.csv --into INVENTORY.dat [-o OUT.dat] [--strict] [-d SEP] [-q]",
     "Build a new inventory from FILE: the rows of a CSV\n"
     "file, or the whole inventory of a %W\n"
     "export, rebuilt exactly. With --into, add the CSV\n"
     "rows to an existing inventory, written back to\n"
     "INVENTORY.dat unless -o names another file.",
     Operand::File,
     {Option::Output, Option::From, Option::Into, Option::Strict, Option::Delimiter, Option::Quiet, Option::Help},
     ValidateImport, RunImport},
    {Command::Push, "push", "push FILE.dat --to CONNINFO --as NAME [--if-revision N] [-q]",
     "Replace the inventory NAME on a PostgreSQL server\n"
     "by FILE.dat, in one transaction, raising its\n"
     "revision by one. The first push makes the schema\n"
     "ostrivan.",
     Operand::File, {Option::To, Option::As, Option::IfRevision, Option::Quiet, Option::Help}, ValidatePush, RunPush},
    {Command::Pull, "pull", "pull CONNINFO --as NAME -o FILE.dat [--revision N] [-q]",
     "Write the inventory NAME of a PostgreSQL server to\n"
     "FILE.dat, byte for byte as storing the pushed file\n"
     "gives; the summary on standard error names the\n"
     "revision read. The server keeps the last few\n"
     "revisions: --revision pulls one of them.",
     Operand::Connection, {Option::Output, Option::As, Option::Revision, Option::Quiet, Option::Help}, ValidatePull,
     RunPull},
    {Command::Inventories, "inventories", "inventories CONNINFO",
     "List the inventories on a PostgreSQL server with\n"
     "their revision, when (UTC) and by whom they were\n"
     "pushed, and their car count.",
     Operand::Connection, {Option::Help}, nullptr, RunInventories},
    {Command::History, "history", "history CONNINFO --as NAME",
     "List the revisions of the inventory NAME on a\n"
     "PostgreSQL server: when (UTC) and by whom each was\n"
     "pushed, its counts, and whether it can still be\n"
     "pulled.",
     Operand::Connection, {Option::As, Option::Help}, ValidateHistory, RunHistory},
    {Command::Drop, "drop", "drop CONNINFO --as NAME [--if-revision N] [-q]",
     "Remove the inventory NAME from a PostgreSQL\n"
     "server, with all its revisions, in one transaction.",
     Operand::Connection, {Option::As, Option::IfRevision, Option::Quiet, Option::Help}, ValidateDrop, RunDrop},
    {Command::Help, "help", nullptr, nullptr, Operand::None, {Option::Help, Option::Version}, nullptr, RunHelp},
    {Command::Version, nullptr, nullptr, nullptr, Operand::None, {}, nullptr, RunVersion},
};
// clang-format on

// The names of the commands --help lists that `select` picks.
template <typename Select>
QStringList ListedNames(Select select)
{
    QStringList names;
    // Usage is tested first, so `select` is never asked about the help and version rows, and the
    // name is known to be set for the rows that get through.
    for (const ToolCommand& command : kCommands)
        if (command.usage && select(command)) names << QLatin1String(command.name);
    return names;
}

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it
// and the references to its rows.
std::span<const ToolCommand> ToolCommands() { return kCommands; }

const ToolCommand& ToolCommandOf(Command command)
{
    // Rows are found by their `command` field, not by position, so the table may be ordered
    // differently from the enum. A reference cannot say "none": a value added to Command needs a
    // row here as well.
    return RowOf<ToolCommand>(kCommands, &ToolCommand::command, command);
}

// Asks the row directly, so it also answers for help and version, which CommandsTaking leaves out.
bool Takes(const ToolOption& option, Command command) { return ToolCommandOf(command).options.Has(option.option); }

QStringList CommandsTaking(const ToolOption& option)
{
    // For --if-revision this gives push and drop, for --delimiter export and import. The names
    // follow the option sets in the rows, so a list made from them cannot drift from what the
    // parser accepts.
    return ListedNames([&](const ToolCommand& command) { return command.options.Has(option.option); });
}

QStringList CommandNamesIn(CommandSet commands)
{
    // A set of Help and Push gives just "push", since help has no usage text and is not listed.
    return ListedNames([&](const ToolCommand& command) { return commands.Has(command.command); });
}

// The words that can be typed as a command, help included, which ListedNames would drop. The
// parser draws its suggestions for an unknown command from these, and TopicNames narrows them to
// those that help can explain.
QStringList CommandNames()
{
    QStringList names;
    // The version row has no name, as it is reached through --version; without this test it would
    // add an empty entry to the list.
    for (const ToolCommand& command : kCommands)
        if (command.name) names << QLatin1String(command.name);
    return names;
}

// The match is exact and minds the case: "push" is found, while "Push" and "pus" are not and are
// left to the caller's suggestion. "version" is not found either.
std::optional<Command> CommandNamed(const QString& name)
{
    // The null test also guards an empty argument: a null name makes an empty QLatin1String, which
    // would equal "" and turn it into the version command.
    for (const ToolCommand& command : kCommands)
        if (command.name && name == QLatin1String(command.name)) return command.command;
    return std::nullopt;
}
