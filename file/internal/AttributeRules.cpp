/*
 * Turns rule lines into a list in file order; a lookup walks it from the back, stops at the first
 * match, and skips nothing when no rule matches.
 */
#include "file/internal/AttributeRules.h"

#include <QFile>

#include <fnmatch.h>
#include <sstream>

AttributeRules AttributeRules::Parse(std::string_view text)
{
    AttributeRules result;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string pattern, action, extra;
        // Exactly two words make a rule: "user.a skip" counts, "user.a" and "user.a skip now" do
        // not.
        if (!(words >> pattern >> action) || (words >> extra)) continue;
        if (action == "skip" || action == "permissions") result.rules_.push_back({pattern, action == "skip"});
    }
    return result;
}

AttributeRules AttributeRules::OfSystem()
{
    QFile file(QStringLiteral("/etc/xattr.conf"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    return Parse(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

bool AttributeRules::Skips(const char* name) const
{
    // With "user.* skip" and then "user.a permissions", user.a is kept and user.b skipped.
    for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule)
        if (::fnmatch(rule->pattern.c_str(), name, 0) == 0) return rule->skip;
    return false;
}
