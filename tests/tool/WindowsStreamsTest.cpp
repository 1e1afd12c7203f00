// The Windows tool's streams and command line: names in UTF-16 from the
// command line, UTF-8 bytes to a pipe, and `-` carrying an inventory's
// bytes both ways unchanged, as on Linux.

#include "tests/support/FileContents.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "tests/tool/ToolTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(WindowsStreams, NamesBeyondAsciiReachTheToolAndComeBackAsUtf8)
{
    QtScratchFolder folder;
    Database db;
    ASSERT_TRUE(AddTestCar(db, u"\u041B\u0430\u0434\u0430", u"\u041D\u0438\u0432\u0430", 1990, u"\u0410\u0410 1"));
    // The car sign lies above U+FFFF, so the name takes a surrogate pair in UTF-16 and four bytes
    // in UTF-8, besides the two-byte Cyrillic letters.
    const QString dat =
        folder.WriteInventory(QStringLiteral("\u041C\u0430\u0448\u0438\u043D\u0438 \U0001F697.dat"), db);
    const QString csv = folder.Path(QStringLiteral("\u0417\u0432\u0456\u0442 \U0001F699.csv"));

    const ToolRun shown = RunToolProcess({"show", dat});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // The expected bytes are spelled out, so the check does not pass through a conversion of its
    // own: U+041B becomes D0 9B.
    EXPECT_TRUE(shown.out.contains("\xD0\x9B\xD0\xB0\xD0\xB4\xD0\xB0")) << shown.out.toStdString();  // Лада

    const ToolRun exported = RunToolProcess({"export", dat, "-f", "csv", "-o", csv, "-q"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(Contents(csv).contains("\xD0\x9D\xD0\xB8\xD0\xB2\xD0\xB0"));  // Нива

    const QString missing = folder.Path(QStringLiteral("\u041D\u0435\u043C\u0430\u0454 \U0001F698.dat"));
    const ToolRun refused = RunToolProcess({"show", missing});
    EXPECT_EQ(refused.exitCode, 3);
    // Compares the start of the message alone, because the reason after "cannot open: " is left
    // open here.
    EXPECT_TRUE(refused.err.startsWith((Said(missing) + QStringLiteral(": cannot open: ")).toUtf8()))
        << refused.err.toStdString();
}

// Line ends and ^Z, which text mode would turn or stop at, in both
// directions through `-`.
TEST(WindowsStreams, StandardStreamsCarryAnInventoryUnchanged)
{
    Database db;
    // The hexadecimal digits of the year are the bytes 0A, 0D and 1A, and the plate holds the same
    // three as characters, in several orders and next to each other.
    ASSERT_TRUE(AddTestCar(db, u"Lada", u"Niva", 0x0A0D1A, u"a\r\n\x1A\n\r b"));
    const QByteArray dat = StoredContents(db);
    // Makes sure the stored form really holds the three bytes; without them the round trip below
    // could succeed and prove nothing about text mode.
    for (const char byte : {'\n', '\r', '\x1A'}) ASSERT_TRUE(dat.contains(byte));

    const ToolRun json = RunToolProcessWithInput({"export", "-", "-f", "json", "-o", "-", "-q"}, dat);
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    const ToolRun back = RunToolProcessWithInput({"import", "-", "--from", "json", "-o", "-", "-q"}, json.out);
    EXPECT_EQ(back.exitCode, 0) << back.err.toStdString();
    // JSON stands between the two runs, so equal bytes show that reading, converting and writing
    // all kept the inventory, with nothing added to standard output.
    EXPECT_EQ(back.out, dat);
}

TEST(WindowsStreams, PushAndPullSayThatTheyNeedLibPq)
{
    SampleFolder folder;
    // One command line for each direction, both expected to end with status 3 before any server
    // matters.
    for (const QStringList& arguments : {QStringList{"push", folder.dat, "--to", "host=localhost", "--as", "north"},
                                         QStringList{"pull", "host=localhost", "--as", "north", "-o", "copy.dat"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun run = RunToolProcess(arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.startsWith(Said("PostgreSQL's client library (libpq) could not be loaded: push, pull and "
                                            "inventories need libpq.dll")
                                           .toUtf8()))
            << run.err.toStdString();
        // One line end means one line of message, with no second error after it.
        EXPECT_EQ(run.err.count('\n'), 1);
    }
}

}  // namespace
