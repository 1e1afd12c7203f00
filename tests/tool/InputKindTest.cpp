/*
 * Feeds SniffInput the start of an input and compares the kind it tells, then runs whole commands
 * on input of the wrong kind and compares what they report. Both tests walk a table of cases; a
 * SampleFolder supplies real inventory bytes, and the constants below supply CSV and JSON. The
 * second test puts real paths in place of the placeholders, runs the tool and checks its exit
 * code, both output streams and that no out.dat appears. Its cases share one folder, so a file
 * left by one would also fail those after it.
 */
#include "tests/tool/ToolTestSupport.h"
#include "tool/InputKind.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Must stay above kCsv, which is built from it at start-up: globals of one file are initialised in
// the order of their definitions.
const QByteArray kHeading = "Brand,Model,Door count,Year,Plate no.";
const QByteArray kCsv = kHeading + "\r\nSkoda,Fabia,5,2010,AB 123\r\n";
const QByteArray kJson = "\xEF\xBB\xBF\n  {\"brands\": []}\n";

TEST(InputKind, TellsTheKindFromTheFirstBytes)
{
    SampleFolder dir;
    Database none;
    dir.WriteInventory("empty.dat", none);
    struct Case {
        const char* name;
        QByteArray start;
        InputKind kind;
    };
    // The sample is told as an inventory from 16 bytes but not from 15. The UTF-16 case passes its
    // lengths, 2 for the mark and 32 for 16 characters of two bytes, because a QByteArray made
    // from a bare char pointer ends at the first zero byte.
    const Case cases[] = {
        {"Object", "{}", InputKind::Json},
        {"ArrayAfterBomAndSpaces", kJson, InputKind::Json},
        {"ArrayAfterTabsAndLineEnds", "\t\r\n[1]", InputKind::Json},
        {"OtherTextFirst", " x{}", InputKind::Other},
        {"Nothing", "", InputKind::Other},
        {"Inventory", dir.Read("sample.dat"), InputKind::Inventory},
        {"EmptyInventory", dir.Read("empty.dat"), InputKind::Inventory},
        {"InventoryCutShort", dir.Read("sample.dat").first(16), InputKind::Inventory},
        {"TooShortToTell", dir.Read("sample.dat").first(15), InputKind::Other},
        {"Heading", kCsv, InputKind::CsvTable},
        {"HeadingWithIdAndSemicolons", "\xEF\xBB\xBFID;Brand;Model;Door count;Year;Plate no.\n1;A;B;4;1;P\n",
         InputKind::CsvTable},
        {"HeadingAlone", kHeading, InputKind::CsvTable},
        {"HeadingCutShort", "Brand,Model\r\n", InputKind::Other},
        {"HeadingOnTheSecondLine", "\n" + kHeading, InputKind::Other},
        {"Utf16Heading", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"Brand,Model,Door"), 32),
         InputKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SniffInput(c.start), c.kind);
    }
}

// An input of one kind given where another is expected: today's error
// line, with what the input looks like and what to run instead. Standard
// input can be read only once: what it looked like comes from the bytes
// the command read before it failed.
TEST(InputKind, TheWrongKindOfInputSaysWhatItLooksLike)
{
    SampleFolder dir;
    struct Case {
        QStringList line;  // FILE stands for a file that holds the input, - for standard input
        QByteArray input;
        QString error;  // after "ostrivan-dat: FILE"
        // The same CSV bytes give 1 from check but 3 from show.
        int exitCode;
    };
    const QString header =
        ":1: the first line must be the header \"Brand,Model,Door count,Year,Plate no.\", optionally with an \"ID\" "
        "column first";
    // Both numbers are the heading's own text read as little-endian 32-bit integers: "Bran" at
    // byte 0 is 1851880002 and " cou" at byte 16 is 1970234144. Rewording the heading changes
    // them.
    const QString notAnInventory =
        ": The file is not a valid inventory: the brand id 1970234144 is out of range (the "
        "brand counter is 1851880002) at byte 16";
    const QString looksLikeCsv = notAnInventory + "; this looks like a CSV table; use import";
    // This JSON is 20 bytes long. Its bytes 16 to 19 read as the id 0x5D7D2261, below the counter
    // 0x62227B5B from bytes 0 to 3, so the load gets past the id and runs out of input at the
    // name.
    const QString looksLikeJson =
        ": The file ends inside a brand's name at byte 20; this looks like JSON; use import --from json";
    // More than a pipe holds: the command fails before it is all written.
    QByteArray longCsv = kCsv;
    while (longCsv.size() < 4 * kSniffBytes) longCsv += "Skoda,Fabia,5,2010,AB 123\r\n";
    const Case cases[] = {
        {{"import", "FILE", "-o", "out.dat"}, kJson, header + "; this looks like JSON; add --from json", 3},
        {{"import", "FILE", "--from", "csv", "-o", "out.dat"},
         "[]",
         header + "; this looks like JSON; add --from json",
         3},
        {{"import", "FILE", "-o", "out.dat"},
         dir.Read("sample.dat"),
         ": this is an inventory file; use show or export",
         3},
        {{"show", "FILE"}, kCsv, looksLikeCsv, 3},
        {{"check", "FILE"}, kCsv, looksLikeCsv, 1},
        {{"export", "FILE"}, "[{\"brand\": \"Skoda\"}]", looksLikeJson, 3},
        {{"import", "-", "-o", "out.dat"}, kJson, header + "; this looks like JSON; add --from json", 3},
        {{"import", "-", "-o", "out.dat"},
         dir.Read("sample.dat"),
         ": this is an inventory file; use show or export",
         3},
        {{"show", "-"}, kCsv, looksLikeCsv, 3},
        {{"check", "-q", "-"}, longCsv, looksLikeCsv, 1},
        {{"export", "-", "-f", "csv"}, "[{\"brand\": \"Skoda\"}]", looksLikeJson, 3},
        // Nothing to say of what looks like no other kind.
        {{"import", "FILE", "-o", "out.dat"}, "Brand\r\n", header, 3},
        {{"show", "FILE"}, "Brand,Model\r\n", ": The file ends inside the brand count at byte 13.", 3},
        {{"show", "-"}, "Brand,Model\r\n", ": The file ends inside the brand count at byte 13.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        // Matches a whole argument, so -o and -q do not count as standard input.
        const bool standardInput = c.line.contains(QStringLiteral("-"));
        const QString input = standardInput ? QStringLiteral("standard input") : dir.Write("input.txt", c.input);
        QStringList line = c.line;
        // Replaces inside the copy, so the trace above keeps the short placeholders.
        line.replaceInStrings(QStringLiteral("FILE"), input);
        line.replaceInStrings(QStringLiteral("out.dat"), dir.Path("out.dat"));
        const ToolRun run = standardInput ? RunToolProcessWithInput(line, c.input) : RunTool(line);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.toStdString(), (Said(input) + c.error + "\n").toStdString());
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.Path("out.dat")));
    }
}

}  // namespace
