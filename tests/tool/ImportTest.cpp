/*
 * Runs the tool's import on CSV files and reads the resulting inventories back to see which rows
 * became cars. `Loaded` opens a written inventory with the tool's own loader, and `CarsOf`
 * flattens it to `CarView` values that can be compared between databases. The tests cover the
 * round trip from export, rows refused one by one, files refused as a whole, numbers read strictly
 * or leniently, and the choice of delimiter. A rejected row gives status 1 and the other rows are
 * still saved; an error that stops the run gives 3 and leaves the output as it was.
 */
#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"
#include "tool/InventoryFile.h"

#include <QFile>

#include <gtest/gtest.h>
#include <limits>

namespace {

// A car as a user sees it: what the export writes and the import reads.
struct CarView {
    // Part of the comparison although import does not take ids over: it numbers cars from 0 in row
    // order, which matches the sample's own 0, 1, 2.
    int32_t id;
    std::u16string brand;
    std::u16string model;
    int32_t doorCount;
    int32_t year;
    std::u16string plate;
    // Compares member by member. The names are held as text, since the pointers between cars,
    // models and brands differ from one loaded database to another.
    bool operator==(const CarView&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `CarView`. It gives a failed comparison a readable plate in place of a dump of bytes.
void PrintTo(const CarView& car, std::ostream* os)
{
    *os << "car " << car.id << " " << QString::fromStdU16String(car.plate).toStdString();
}

// Keeps the order of the list, so comparing two results also compares the order of the cars. The
// strings are copied, which lets callers pass a temporary database, as in `CarsOf(Loaded(...))`. A
// car must have a model, and that model a brand, because both pointers are followed unchecked.
std::vector<CarView> CarsOf(const Database& db)
{
    std::vector<CarView> cars;
    for (const auto& car : db.cars)
        cars.push_back(
            {car->id, car->model->brand->name, car->model->name, car->model->doorCount, car->year, car->plate});
    return cars;
}

Database Loaded(const QString& path)
{
    Database db;
    // This runs in the test's own process and needs a finished file, so it comes after the run of
    // the tool that writes it.
    LoadInventory(db, path, ExitCode::FileError);
    return db;
}

TEST(Import, AnExportComesBackAsTheSameCars)
{
    SampleFolder dir;
    const Database& sample = dir.sample;
    const QString& dat = dir.dat;

    // The sample is a hard case for CSV: a model with a comma, one with quotes, a plate with an
    // emoji and a year of -5. The export is asserted because the import has nothing to read
    // without it.
    ASSERT_EQ(RunTool({"export", dat, "--format", "csv", "-o", dir.Path("cars.csv")}).exitCode, 0);
    const ToolRun run = RunTool({"import", dir.Path("cars.csv"), "-o", dir.Path("back.dat")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CarsOf(Loaded(dir.Path("back.dat"))), CarsOf(sample));
}

// The README's first step makes cars.dat from the sample: every row is taken.
TEST(Import, TheSampleInTheSourcesMakesAnInventory)
{
    SampleFolder dir;
    // `OSTRIVAN_SOURCE_DIR` has to be a string literal, as it is joined to the path by the
    // compiler.
    const ToolRun run = RunTool({"import", OSTRIVAN_SOURCE_DIR "/res/sample-cars.csv", "-o", dir.Path("cars.dat")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Status 0 alone would not do: a guessed number is only a warning and leaves the status at 0,
    // but it does print a line.
    EXPECT_EQ(run.err, "");
    // The number of rows in the sample file; a row added there has to be counted here.
    EXPECT_EQ(Loaded(dir.Path("cars.dat")).cars.size(), 10u);
}

TEST(Import, ReportsEveryRejectedRowWithItsLineAndKeepsTheRest)
{
    QtScratchFolder dir;
    const QString csv = dir.Write("rows.csv",
                                  "Brand,Model,Door count,Year,Plate no.\r\n"
                                  "Audi,A4,4,2001,P1\r\n"                     // 2: taken
                                  "Audi,A4,4,2002, P1 \r\n"                   // 3: same plate once trimmed
                                  "\" Audi \",A4,,2003,P2\r\n"                // 4: no door count, known model
                                  "BMW,X5,5,,P3\r\n"                          // 5: no year; the model stays
                                  ",Golf,3,2004,P4\r\n"                       // 6: no brand
                                  "Citroen,\"C3\nPicasso\",5,2005,\" \"\r\n"  // 7-8: blank plate
                                  "Audi,A4,9,2006,p1\r\n"                     // 9: taken, plates differ in case
                                  "Audi,A4,4,2007,P5,extra\r\n"               // 10: a value beyond the columns
                                  "Audi,A4,4,2008,P6,,\r\n"                   // 11: taken, empty padding
                                  "Dacia,Logan,4,2009\r\n");                  // 12: the plate column is missing
    const ToolRun run = RunTool({"import", csv, "-o", dir.Path("out.dat")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(),
              (Said(csv) + ":3: A car with this plate number already exists\n" +  //
               Said(csv) + ":4: Please fill in all required fields\n" +           //
               Said(csv) + ":5: Please fill in all required fields\n" +           //
               Said(csv) + ":6: Please fill in all required fields\n" +           //
               Said(csv) + ":7: Please fill in all required fields\n" +           //
               Said(csv) + ":10: The row has 6 values; the header has 5 columns\n" + Said(csv) +
               ":12: Please fill in all required fields\n")
                  .toStdString());
    // The brands are Audi, BMW, Citroen and Dacia. Golf adds no model because its row names no
    // brand.
    EXPECT_EQ(run.out.toStdString(),
              (dir.Path("out.dat") + ": 3 of 10 rows taken; now 4 brands, 4 models, 3 cars\n").toStdString());

    const Database db = Loaded(dir.Path("out.dat"));
    EXPECT_EQ(CarsOf(db), (std::vector<CarView>{{0, u"Audi", u"A4", 4, 2001, u"P1"},
                                                {1, u"Audi", u"A4", 4, 2006, u"p1"},
                                                {2, u"Audi", u"A4", 4, 2008, u"P6"}}));
    // Models are created as the add-model dialog would, also for rows whose car is refused.
    ASSERT_EQ(db.models.size(), 4u);
    EXPECT_EQ(db.models[1]->name, u"X5");
    EXPECT_EQ(db.models[2]->name, u"C3\nPicasso");
    EXPECT_EQ(db.models[3]->name, u"Logan");
    EXPECT_EQ(db.nextCarId, 3);
}

TEST(Import, IntoAnExistingInventoryUsesItsModelsAndPlates)
{
    QtScratchFolder dir;
    Database sample;
    FillSampleInventory(sample);
    const QString dat = dir.WriteInventory("inventory.dat", sample);
    // The second row takes plate AB 123, which the sample's first car has. Its model is new all
    // the same, so the row is refused but Focus is added.
    const QString csv = dir.Write("more.csv",
                                  "ID,Brand,Model,Door count,Year,Plate no.\r\n"
                                  "77,\xC5\xA0koda,\"Octavia, Combi\",5,2020,NEW 1\r\n"
                                  "78,Ford,Focus,5,2021,AB 123\r\n"
                                  "79,Lada,Niva,3,1990,NIVA\r\n");
    // The inventory is both input and output here, and the accepted rows are saved even though one
    // row is refused.
    const ToolRun run = RunTool({"import", csv, "--into", dat});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), (Said(csv) + ":3: A car with this plate number already exists\n").toStdString());
    const Database db = Loaded(dat);
    ASSERT_EQ(db.cars.size(), 5u);
    // Comparing addresses is meaningful because both belong to `db`: the car must point at the
    // model that was there, not at a second one of the same name.
    EXPECT_EQ(db.cars[3]->model, db.models[0].get());         // the existing Octavia, Combi
    EXPECT_EQ(db.cars[3]->id, 3);                             // the ID column is not taken over
    EXPECT_EQ(db.cars[4]->model->brand, db.brands[2].get());  // Lada's first model
    // The sample's 2 and the two new ones.
    EXPECT_EQ(db.models.size(), 4u);                          // Focus and Niva are new
}

TEST(Import, IntoAnInventoryWhoseCarIdsAreUsedUpSaysSoAndWritesNothing)
{
    QtScratchFolder dir;
    Database full;
    FillSampleInventory(full);
    // Handing out this id would need a next one of 2147483648, which `int32_t` cannot hold.
    full.nextCarId = std::numeric_limits<int32_t>::max();
    const QString dat = dir.WriteInventory("full.dat", full);
    // Read before the run, because --into names the same file as its output.
    const QByteArray before = dir.Read("full.dat");
    const QString csv = dir.Write("more.csv",
                                  "Brand,Model,Door count,Year,Plate no.\r\n"
                                  "Ford,Focus,5,2021,NEW 1\r\n");

    const ToolRun run = RunTool({"import", csv, "--into", dat});

    // Unlike a duplicate plate, this ends the whole run, so the status is 3 and not 1.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(
        run.err.toStdString(),
        (Said(csv) + ":2: All car ids up to 2147483647 have been handed out: the inventory cannot take another car.\n")
            .toStdString());
    // Equal bytes mean that the model Focus was not saved either.
    EXPECT_EQ(dir.Read("full.dat"), before);
}

TEST(Import, RefusesAFileItCannotReadAndWritesNothing)
{
    struct Case {
        const char* name;
        // Raw bytes, since two of the cases are deliberately not valid UTF-8.
        QByteArray csv;
        QString error;  // after "FILE"
    };
    const Case cases[] = {
        {"WrongHeader", "Brand,Model,Year,Plate no.\r\nA,B,1,P\r\n",
         ":1: the first line must be the header \"Brand,Model,Door count,Year,Plate no.\", optionally with an "
         "\"ID\" column first"},
        {"Empty", "", ":1: the file is empty: the header line is missing"},
        {"UnclosedQuote", "Brand,Model,Door count,Year,Plate no.\r\nA,\"B,4,1,P\r\n",
         ":2: a quoted field is not closed"},
        {"NotUtf8", "Brand,Model,Door count,Year,Plate no.\r\n\x8Akoda,B,4,1,P\r\n",
         ":2: is not UTF-8 text; save it as CSV UTF-8"},
        {"EndsInsideACharacter", "Brand,Model,Door count,Year,Plate no.\r\nA,B,4,1,P\r\nA,B,4,1,\xC5",
         ":3: is not UTF-8 text; save it as CSV UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that an out.dat left by one could not mislead the check
        // of the next.
        QtScratchFolder dir;
        const QString csv = dir.Write("in.csv", c.csv);
        const ToolRun run = RunTool({"import", csv, "-o", dir.Path("out.dat")});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err.toStdString(), (Said(csv) + c.error + "\n").toStdString());
        EXPECT_FALSE(QFile::exists(dir.Path("out.dat")));
    }
}

TEST(Import, AnInputThatIsNotThereCannotBeOpened)
{
    // Neither path exists: they must not be taken for the same file.
    QtScratchFolder dir;
    const QString missing = dir.Path("nothere.csv");
    const ToolRun run = RunTool({"import", missing, "-o", dir.Path("y.dat")});
    // Status 2 would mean that the tool had taken the two paths for one file and refused the
    // command line.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err.toStdString(), (Said(missing) + ": cannot open: No such file or directory\n").toStdString());
    EXPECT_FALSE(QFile::exists(dir.Path("y.dat")));
}

TEST(Import, StrictRefusesNumbersTheDialogsWouldBend)
{
    QtScratchFolder dir;
    const QString csv = dir.Write("rows.csv",
                                  "Brand,Model,Door count,Year,Plate no.\n"
                                  "A,B,4,2000,P1\n"
                                  "A,C, +5 ,-2147483648,P2\n"
                                  "A,D,4 doors,2000,P3\n"
                                  "A,E,4,1e3,P4\n"
                                  "A,F,4,2147483648,P5\n"
                                  "A,G,x,2000,P6\n"
                                  "A,H,-,2000,P7\n"
                                  "A,I,4,,P8\n");
    const ToolRun strict = RunTool({"import", csv, "--strict", "-q", "-o", dir.Path("strict.dat")});
    EXPECT_EQ(strict.exitCode, 1);
    const QString door = ": The door count must be a whole number from -2147483648 to 2147483647\n";
    const QString year = ": The year must be a whole number from -2147483648 to 2147483647\n";
    EXPECT_EQ(strict.err.toStdString(),
              (Said(csv) + ":4" + door + Said(csv) + ":5" + year + Said(csv) + ":6" + year + Said(csv) + ":7" + door +
               Said(csv) + ":8" + door + Said(csv) + ":9: Please fill in all required fields\n")
                  .toStdString());
    EXPECT_EQ(CarsOf(Loaded(dir.Path("strict.dat"))).size(), 2u);

    // Without --strict the same rows are read as the dialogs read them, and
    // each such number is named with what it was read as.
    const ToolRun lenient = RunTool({"import", csv, "-q", "-o", dir.Path("lenient.dat")});
    const QString refused = "; --strict refuses it\n";
    EXPECT_EQ(lenient.err.toStdString(), (Said(csv) + ":4: door count \u201C4 doors\u201D read as 4" + refused +
                                          Said(csv) + ":5: year \u201C1e3\u201D read as 1" + refused + Said(csv) +
                                          ":6: year \u201C2147483648\u201D read as 2147483647" + refused + Said(csv) +
                                          ":7: door count \u201Cx\u201D read as 0" + refused + Said(csv) +
                                          ":8: door count \u201C-\u201D read as 0" + refused + Said(csv) +
                                          ":9: Please fill in all required fields\n")
                                             .toStdString());
    // Eight rows less the one without a year.
    EXPECT_EQ(CarsOf(Loaded(dir.Path("lenient.dat"))).size(), 7u);
}

// A guessed number is a warning, not a fault: the summary counts the rows
// and -q drops only the summary. The door count of a model that is there
// already is not read at all, and a row refused for its plate adds no year.
TEST(Import, NumbersReadAsTheDialogsReadThemAreWarnings)
{
    QtScratchFolder dir;
    // The first row creates model B with 0 doors, so "six" in the second is never read and draws
    // no warning. The last row repeats plate P3 and is refused for that, so "19y0" draws none
    // either.
    const QString csv = dir.Write("cars.csv",
                                  "Brand,Model,Door count,Year,Plate no.\n"
                                  "A,B,five,2000,P1\n"
                                  "A,B,six,2001,P2\n"
                                  "A,C,3,19x0,P3\n"
                                  "A,C,3,19y0,P3\n");
    const QString out = dir.Path("out.dat");
    const ToolRun run = RunTool({"import", csv, "-o", out});
    // The 1 comes from the duplicate plate; the run below shows that a warning by itself leaves 0.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), (Said(csv) + ":2: door count \u201Cfive\u201D read as 0; --strict refuses it\n" +
                                      Said(csv) + ":4: year \u201C19x0\u201D read as 19; --strict refuses it\n" +
                                      Said(csv) + ":5: A car with this plate number already exists\n")
                                         .toStdString());
    EXPECT_EQ(run.out.toStdString(),
              (out + ": 3 of 4 rows taken (2 with a number guessed); now 1 brand, 2 models, 3 cars\n").toStdString());

    const QString taken = dir.Write("taken.csv", "Brand,Model,Door count,Year,Plate no.\nA,B,4,20th,P1\n");
    // The output already holds a car with plate P1 from the first run, yet the row is taken: -o
    // starts from an empty inventory and replaces the file, where --into would add to it.
    const ToolRun quiet = RunTool({"import", taken, "-q", "-o", out});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err.toStdString(),
              (Said(taken) + ":2: year \u201C20th\u201D read as 20; --strict refuses it\n").toStdString());
}

// Spreadsheets where the comma is the decimal mark save CSV with semicolons:
// import tells them by the heading line, and -d says it outright.
TEST(Import, TakesTheDelimiterOfTheHeadingOrOfDashD)
{
    SampleFolder dir;
    const Database& sample = dir.sample;
    const QString& dat = dir.dat;
    for (const char* delimiter : {";", "tab", ","}) {
        SCOPED_TRACE(delimiter);
        // The file name carries the option's word, so the tab case is cars-tab.csv and not a name
        // with a tab in it.
        const QString csv = dir.Path(QStringLiteral("cars-%1.csv").arg(delimiter));
        ASSERT_EQ(RunTool({"export", dat, "-f", "csv", "-d", delimiter, "-o", csv}).exitCode, 0);
        const ToolRun told = RunTool({"import", csv, "-d", delimiter, "-q", "-o", dir.Path("told.dat")});
        // From the second pass on, told.dat already holds the same cars, so it is the status that
        // shows this pass succeeded.
        EXPECT_EQ(told.exitCode, 0) << told.err.toStdString();
        EXPECT_EQ(CarsOf(Loaded(dir.Path("told.dat"))), CarsOf(sample));
    }
    EXPECT_TRUE(dir.Read("cars-;.csv").startsWith("ID;Brand;Model;Door count;Year;Plate no.\r\n"));
    EXPECT_TRUE(dir.Read("cars-tab.csv").startsWith("ID\tBrand\tModel\tDoor count\tYear\tPlate no.\r\n"));

    // No -d here: the semicolons have to be recognised from the heading line.
    const ToolRun byHeading = RunTool({"import", dir.Path("cars-;.csv"), "-q", "-o", dir.Path("semicolons.dat")});
    EXPECT_EQ(byHeading.exitCode, 0) << byHeading.err.toStdString();
    EXPECT_EQ(CarsOf(Loaded(dir.Path("semicolons.dat"))), CarsOf(sample));

    // Told otherwise, the heading is one column and does not match.
    const ToolRun wrong = RunTool({"import", dir.Path("cars-;.csv"), "-d", ",", "-q", "-o", dir.Path("wrong.dat")});
    // An explicit -d is not corrected by what the heading looks like; the mismatch stops the run.
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.err.contains(":1: the first line must be the header")) << wrong.err.toStdString();
}

}  // namespace
