/*
 * Holds two constant tables, the tool's options and the separators of -d, and answers lookups in
 * them. An option is found by its enum value or by the name typed; a separator by its name alone.
 * The list of separator names and the phrase that offers them are both built from the separator
 * table, so a row added there reaches the lookup and the wording together.
 */
#include "tool/ToolOptions.h"

#include "tool/RowOf.h"

namespace {

// clang-format off
const ToolOption kOptions[] = {
    {Option::Output, "output", 'o', "FILE", "the file to write; - is standard output. Files are replaced only once "
                                            "the new contents are complete"},
    {Option::Format, "format", 'f', "FORMAT", "the format to write: %L"},
    {Option::From, "from", '\0', "FORMAT", "the format of FILE: %L. By default the ending of its name tells it (%E), "
                                           "and any other name, or -, is read as CSV"},
    {Option::Into, "into", '\0', "FILE", "the inventory to add the CSV rows to, locked while they are added (a lock "
                                         "file beside it), so two imports into it take turns"},
    {Option::Strict, "strict", '\0', nullptr, "take doubt for a fault: check ends with status 1 on any warning, and "
                                              "import refuses a CSV row whose door count or year is not a plain "
                                              "decimal number within 32 bits rather than reading it as the dialogs do"},
    {Option::All, "all", '\0', nullptr, "name every warning, not only the first %N of each kind and how many more"},
    {Option::Delimiter, "delimiter", 'd', "SEP", "the CSV field separator: %S. Export writes commas unless told; "
                                                 "import takes semicolons when the heading line holds one and no "
                                                 "comma, else commas"},
    {Option::To, "to", '\0', "CONNINFO", "the PostgreSQL server to push to: a libpq connection string or URI, as "
                                         "psql takes it"},
    {Option::As, "as", '\0', "NAME", "the inventory's name on the server: UTF-8 text of at most %M characters, "
                                     "without control characters"},
    {Option::IfRevision, "if-revision", '\0', "N", "refuse the push, changing nothing, unless the inventory is at "
                                                   "revision N on the server (0: not there yet), so that no one's push "
                                                   "is undone unseen"},
    {Option::Quiet, "quiet", 'q', nullptr, "no summary or progress line; warnings and rejected rows are still named"},
    {Option::Help, "help", 'h', nullptr, "show this help"},
    {Option::Version, "version", '\0', nullptr, "show the version"},
};
// clang-format on

struct Delimiter {
    const char* name;  // as -d takes it
    char delimiter;
};

// The tab goes by a word and the others by the character itself: "tab" gives '\t', ";" gives ';'.
const Delimiter kDelimiters[] = {{",", ','}, {";", ';'}, {"tab", '\t'}};

}  // namespace

// The span views the static table, so it stays valid for the whole run and callers need not copy
// it.
std::span<const ToolOption> ToolOptions() { return kOptions; }

// RowOf is told to match on the option field, so the rows can stand in the order of --help rather
// than in that of the enum.
const ToolOption& ToolOptionOf(Option option) { return RowOf<ToolOption>(kOptions, &ToolOption::option, option); }

// Case counts and abbreviations are not taken: "output" and "o" both give the Output row, while
// "O" and "out" give nullptr. The pointer leads into the static table, so the caller must not
// delete it.
const ToolOption* ToolOptionNamed(QStringView name)
{
    // A short name is tried only for a name of one character. A row without one holds '\0' there,
    // which no letter or digit equals.
    for (const ToolOption& option : kOptions)
        if (name == QLatin1String(option.name) || (name.size() == 1 && name.front() == QLatin1Char(option.shortName)))
            return &option;
    return nullptr;
}

QStringList DelimiterNames()
{
    QStringList names;
    for (const Delimiter& delimiter : kDelimiters) names << QLatin1String(delimiter.name);
    return names;
}

// The whole text must match, case included: "tab" gives a tab, "Tab" gives nullopt.
std::optional<char> DelimiterNamed(const QString& name)
{
    for (const Delimiter& delimiter : kDelimiters)
        if (name == QLatin1String(delimiter.name)) return delimiter.delimiter;
    return std::nullopt;
}

QString DelimiterChoices()
{
    QStringList quoted;
    for (const QString& name : DelimiterNames()) quoted << u'"' + name + u'"';
    // The last name is taken off because " or " goes before it and commas between the rest.
    // takeLast needs a list that is not empty, which the table's rows ensure; with a single row
    // the phrase would begin with " or ".
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}
