/*
 * Runs the tool's check command on inventories that load but hold doubtful records, and compares
 * the exit code and both output streams with exact texts. Each test writes its inventory as JSON,
 * has the import command turn it into a .dat file and then checks that file. Warnings are expected
 * on standard error and the summary on standard output. The exit code stays 0 despite warnings
 * unless --strict is given.
 */
#include "tests/tool/ToolTestSupport.h"

#include <gtest/gtest.h>

// What loads but no edit makes: check warns of it, and fails on it only
// with --strict.
namespace {

class CheckWarnings : public testing::Test {
protected:
    // The inventory of a JSON document, stored as a .dat file.
    QString Inventory(const QByteArray& json)
    {
        const QString dat = dir.Path("doubtful.dat");
        // The import has to accept the doubtful records without complaint of its own in the exit
        // code; otherwise check would have nothing to warn of. EXPECT is used because an ASSERT
        // cannot return from a function that gives back a value.
        const ToolRun import = RunTool({"import", dir.Write("doubtful.json", json), "-q", "-o", dat});
        EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
        return dat;
    }

    // Each test gets a fixture, and so a folder, of its own; the fixed file names never meet those
    // of another test.
    QtScratchFolder dir;
};

TEST_F(CheckWarnings, NameEveryDoubtfulRecordByPositionAndId)
{
    // Holds two warnings of each sort: a shared id (brands #1 and #3, models #1 and #3), a car id
    // not below nextCarId (7 and 9 against 7), a repeated plate (cars #3 and #4 after #1) and a
    // repeated name (models #1 and #3, brands #2 and #4). That makes the 8 of the summary. Model
    // #2 is also called Niva but belongs to another brand, so its name draws no warning.
    const QString dat = Inventory(R"({
        "nextBrandId": 5, "nextModelId": 4, "nextCarId": 7,
        "brands": [{"id": 1, "name": "Ford"}, {"id": 2, "name": "Lada"}, {"id": 1, "name": "Kia"},
                   {"id": 4, "name": "Lada"}],
        "models": [{"id": 0, "brand": 2, "name": "Niva", "doorCount": 3},
                   {"id": 3, "brand": 4, "name": "Niva", "doorCount": 3},
                   {"id": 0, "brand": 2, "name": "Niva", "doorCount": 5}],
        "cars": [{"id": 6, "model": 0, "plate": "A\n1", "year": 2000},
                 {"id": 7, "model": 3, "plate": "B 2", "year": 2001},
                 {"id": -3, "model": 0, "plate": "A\n1", "year": 2002},
                 {"id": 9, "model": 3, "plate": "A\n1", "year": 2003}]
    })");
    // The summary carries the path as it was given, while the warnings carry it in the form Said
    // returns.
    const QByteArray name = dat.toUtf8();
    const ToolRun run = RunTool({"check", dat});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), (name + ": loads, with 8 warnings: 4 brands, 3 models, 4 cars\n").toStdString());
    // Warnings come grouped by kind, not by record, and each repeat points to the first holder:
    // car #4 names car #1, not car #3. The line break in the plate is shown as a space, which
    // keeps a warning on one line. The literal is split before "A 1" because A is a hex digit and
    // would be read as part of the \x9C escape.
    const QByteArray said = Said(dat).toUtf8();
    // clang-format off
    const QByteArray expected =
        said + ": brand #3 (id 1): the id of brand #1 (id 1) as well; a save gives the models of both to the last "
               "brand with that id\n" +
        said + ": model #3 (id 0): the id of model #1 (id 0) as well; a save gives the cars of both to the last "
               "model with that id\n" +
        said + ": car #2 (id 7): not below the next car id 7, which a new car would repeat\n" +
        said + ": car #4 (id 9): not below the next car id 7, which a new car would repeat\n" +
        said + ": car #3 (id -3): the plate \xE2\x80\x9C" "A 1\xE2\x80\x9D of car #1 (id 6) as well\n" +
        said + ": car #4 (id 9): the plate \xE2\x80\x9C" "A 1\xE2\x80\x9D of car #1 (id 6) as well\n" +
        said + ": model #3 (id 0): the name \xE2\x80\x9CNiva\xE2\x80\x9D of model #1 (id 0) as well, in the same "
               "brand\n" +
        said + ": brand #4 (id 4): the name \xE2\x80\x9CLada\xE2\x80\x9D of brand #2 (id 2) as well\n";
    // clang-format on
    EXPECT_EQ(run.err.toStdString(), expected.toStdString());

    // --strict changes the exit code and leaves the warnings as they were.
    const ToolRun strict = RunTool({"check", dat, "--strict", "-q"});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, run.err);  // -q drops the summary, never a warning
}

// A file of many alike records is told of in a few lines of each kind;
// the summary, --strict and --all still count every warning.
TEST_F(CheckWarnings, NameTheFirstTwentyOfEachKindAndCountTheRest)
{
    constexpr int kBrands = 1025;  // 1,024 warnings of each kind, 1,004 of them untold
    QByteArray brands;
    // All brands have the same id and name, so every brand after the first earns one warning of
    // each kind: 2 * 1,024 = 2,048.
    for (int b = 0; b < kBrands; ++b) brands += QByteArray(b == 0 ? "" : ",") + R"({"id": 0, "name": "Lada"})";
    const QString dat = Inventory(R"({"nextBrandId": 1, "nextModelId": 0, "nextCarId": 0, "brands": [)" + brands +
                                  R"(], "models": [], "cars": []})");
    const QString name = dat + QStringLiteral(": ");
    const QString said = Said(name);
    const auto sharedId = [&](int b) {
        return said + QStringLiteral(
                          "brand #%1 (id 0): the id of brand #1 (id 0) as well; a save gives the models "
                          "of both to the last brand with that id")
                          .arg(b);
    };
    const auto sharedName = [&](int b) {
        return said + QStringLiteral("brand #%1 (id 0): the name \u201CLada\u201D of brand #1 (id 0) as well").arg(b);
    };
    const QString more = said + QStringLiteral("\u2026 and 1,004 more like it");
    // The summary writes its numbers without a thousands separator, unlike the "1,004 more" line.
    const QString summary = name + QStringLiteral("loads, with 2048 warnings: 1025 brands, 0 models, 0 cars\n");

    QStringList told;
    // Brand #1 is the one the others repeat, so the first twenty warnings are for brands #2 to
    // #21. The limit holds for each kind separately, which is why the "more" line appears twice.
    for (int b = 2; b <= 21; ++b) told << sharedId(b);
    told << more;
    for (int b = 2; b <= 21; ++b) told << sharedName(b);
    told << more;
    const ToolRun run = RunTool({"check", dat});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(run.err).toStdString(), (told.join(u'\n') + u'\n').toStdString());
    EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), summary.toStdString());

    // With --all the order by kind remains, all shared ids before all shared names, and the "more"
    // lines go.
    QStringList all;
    for (int b = 2; b <= kBrands; ++b) all << sharedId(b);
    for (int b = 2; b <= kBrands; ++b) all << sharedName(b);
    const ToolRun everyOne = RunTool({"check", dat, "--all"});
    EXPECT_EQ(everyOne.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(everyOne.err).toStdString(), (all.join(u'\n') + u'\n').toStdString());
    EXPECT_EQ(QString::fromUtf8(everyOne.out).toStdString(), summary.toStdString());

    const ToolRun strict = RunTool({"check", dat, "--strict", "-q"});
    EXPECT_EQ(strict.exitCode, 1);
    // --strict does not lift the limit: the output is the shortened one of the plain run.
    EXPECT_EQ(strict.err, run.err);
}

// A lone car has no other to share a plate with, but its id is as doubtful.
TEST_F(CheckWarnings, ALoneCarAtTheNextCarIdIsWarnedOf)
{
    // The car's id equals nextCarId, the lowest value that is warned of; an id of 3 would be below
    // the counter. The brand and model ids, 0 against counters of 1, draw no warning.
    const QString dat = Inventory(R"({
        "nextBrandId": 1, "nextModelId": 1, "nextCarId": 4,
        "brands": [{"id": 0, "name": "Ford"}],
        "models": [{"id": 0, "brand": 0, "name": "Ka", "doorCount": 3}],
        "cars": [{"id": 4, "model": 0, "plate": "A 1", "year": 2000}]
    })");
    const ToolRun run = RunTool({"check", dat, "--strict"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err.toStdString(),
        (Said(dat) + ": car #1 (id 4): not below the next car id 4, which a new car would repeat\n").toStdString());
    // Without -q the summary is printed even when --strict fails the file, and counts of one take
    // the singular.
    EXPECT_EQ(run.out.toStdString(), (dat + ": loads, with 1 warning: 1 brand, 1 model, 1 car\n").toStdString());
}

TEST_F(CheckWarnings, ASoundFileIsSoundAlsoWhenStrict)
{
    // Ids out of order, a car id below the counter, a name on two brands'
    // models and a plate differing only in case are all as edits make them.
    const QString dat = Inventory(R"({
        "nextBrandId": 9, "nextModelId": 9, "nextCarId": 9,
        "brands": [{"id": 8, "name": "Ford"}, {"id": 3, "name": "ford"}],
        "models": [{"id": 5, "brand": 8, "name": "Ka", "doorCount": 3},
                   {"id": 2, "brand": 3, "name": "Ka", "doorCount": 3}],
        "cars": [{"id": 8, "model": 5, "plate": "ab 1", "year": 2000},
                 {"id": -8, "model": 2, "plate": "AB 1", "year": 2000}]
    })");
    // Under --strict a single warning would give exit code 1, so 0 with nothing on standard error
    // shows that none was raised. The brands "Ford" and "ford" also pass, as names differing in
    // case are not repeats. The summary then says "sound" in place of "loads, with" a count.
    const ToolRun run = RunTool({"check", dat, "--strict"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.toStdString(), (dat + ": sound: 2 brands, 2 models, 2 cars\n").toStdString());
}

}  // namespace
