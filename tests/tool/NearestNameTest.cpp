#include "tool/NearestName.h"

#include <gtest/gtest.h>

TEST(NearestName, OffersTheNameASlipOfTheKeyboardMissed)
{
    const QStringList commands{"show", "check", "export", "import", "push", "pull", "inventories", "help"};
    struct Case {
        const char* typed;
        std::optional<QString> meant;
    };
    const Case cases[] = {
        {"exprot", "export"},  // two letters swapped count as one slip
        {"shwo", "show"},
        {"chek", "check"},
        {"Import", "import"},
        {"exprto", "export"},  // two slips in six letters
        {"sh", std::nullopt},  // two off in four is another word
        {"pusl", "push"},      // of push and pull, the first listed
        {"frobnicate", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NearestName(QString::fromUtf8(c.typed), commands), c.meant);
    }
    // One letter is near every other one-letter name.
    EXPECT_EQ(NearestName("z", {"q", "o"}), std::nullopt);
}
