#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which extended attributes a copy leaves out, by the rules of
// /etc/xattr.conf that cp and the other libattr users follow: a line holds
// a shell pattern and an action, `skip` (never copied) or `permissions`
// (copied with the permissions, as a save keeps them), and a `#` starts a
// comment. When several lines match a name the last one decides.
class AttributeRules {
public:
    // The rules of `text`; a line that is not a rule is left out, so the
    // others still hold.
    static AttributeRules Parse(std::string_view text);

    // The system's rules; none when it has no such file.
    static AttributeRules OfSystem();

    bool Skips(const char* name) const;

private:
    struct Rule {
        std::string pattern;
        bool skip;
    };
    std::vector<Rule> rules_;
};
