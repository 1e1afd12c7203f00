#include "file/internal/AttributeRules.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributeRules, SkipsWhatASkipRuleMatchesLast)
{
    const AttributeRules rules = AttributeRules::Parse(
        "# /etc/xattr.conf\n"
        "system.posix_acl_access\tpermissions\n"
        "trusted.SGI_DMI_*\t\tskip\t\t# xfs specific\n"
        "user.*  skip\n"
        "user.kept permissions\n"
        "security.evm skip extra words\n"
        "user.odd copy\n"
        "user.half\n");
    struct Case {
        const char* name;
        bool skipped;
    };
    // clang-format off
    const Case cases[] = {
        {"system.posix_acl_access", false},  // the ACL goes with the permissions
        {"trusted.SGI_DMI_x",       true},
        {"trusted.SGI_DMI",         false},  // the pattern wants more
        {"user.origin",             true},
        {"user.kept",               false},  // the later rule wins
        {"security.evm",            false},  // not a rule: left out
        {"security.selinux",        false},  // no rule at all
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(rules.Skips(c.name), c.skipped) << c.name;
}

// Debian's own file names the kernel's attribute; the ACLs stay copied.
TEST(AttributeRules, TheSystemsRulesKeepTheAcl)
{
    const AttributeRules rules = AttributeRules::OfSystem();
    EXPECT_FALSE(rules.Skips("system.posix_acl_access"));
    EXPECT_FALSE(rules.Skips("user.origin"));
}

}  // namespace
