/*
 * Opens and saves inventories as JSON, SQLite, CSV and the program's own data format through the
 * main window, with prepared answers for its modal dialogs. The expected bytes come from the
 * exporters themselves through WrittenAs, so a save is compared byte for byte with a direct
 * export. Most tests start from ShowMine, a window on a saved one-car inventory, to see whether
 * opening another file replaces it whole or leaves it alone. The database is global and is
 * cleared, with a new scratch folder, before each test.
 */
#include "data/Database.h"
#include "exchange/JsonExport.h"
#include "exchange/SqliteExport.h"
#include "file/DatabaseFile.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <sqlite3.h>

namespace {
using Step = ModalAnswerer::Step;

// These texts serve both to pick an entry in the dialog's type list and to check the list itself,
// so they must equal the window's own filters to the letter.
const QString kJsonType = QStringLiteral("JSON inventory (*.json)");
const QString kSqliteType = QStringLiteral("SQLite inventory (*.sqlite *.sqlite3 *.db)");

// The bytes a correct save of `db` must produce. A format other than "json" or "sqlite" counts as
// the inventory data format, which is how the tests use "dat".
QByteArray WrittenAs(Database& db, const QString& format)
{
    if (format == "json") return ExportedBytes(db, WriteJson);
    if (format == "sqlite") return ExportedBytes(db, WriteSqlite);
    return StoredContents(db);
}

// Texts that need escaping in every format, text beyond ASCII and beyond
// the BMP, a brand without models and ids with gaps; with `loneSurrogate`,
// a plate that only .dat and JSON can hold.
void FillSample(Database& db, bool loneSurrogate)
{
    // The model name holds a comma and quotes, which CSV and JSON must escape; the plate on the
    // next line holds a line break.
    AddTestCar(db, u"\u0160koda", u"Octavia, \"Combi\"", 2010, u"AB 123");
    AddTestCar(db, u"Ford", u"Model T", 1908, u"X\nY");
    db.AddModel(u"Lada", u"", u"Niva");  // refused, but the brand stays
    // Shares the model of the first car, so that a model used by several cars is covered, along
    // with a negative year.
    AddTestCar(db, u"\u0160koda", u"Octavia, \"Combi\"", -5, u"\U0001F697 1");
    // Three cars have taken the ids 0 to 2, so the counter moves from 3 to 10 and the next car
    // gets id 10. A format that renumbered the cars would be found out.
    db.nextCarId += 7;
    AddTestCar(db, u"Ford", u"Model T", 1910, loneSurrogate ? std::u16string(1, u'\xD800') : u"T 2");
}

// Chooses `path` in the file dialog after picking the file type `type`
// from its list, as a user does; `selectedType` gets the type the dialog
// had selected when it came.
Step ChooseFileOfType(const QString& path, const QString& type, QString* selectedType = nullptr,
                      SeenFileDialog* seen = nullptr)
{
    // Captures by value, because the step runs after this function has returned. The pointers are
    // copied as they are, so what they point to must live until the dialog has been answered.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Read before the next line changes the selection; otherwise it would report the type
        // picked here instead of the one offered.
        if (selectedType) *selectedType = dialog->selectedNameFilter();
        // An empty `type` leaves the dialog's own choice in place.
        if (!type.isEmpty()) PickItem(Child<QComboBox>(*dialog, "fileTypeCombo"), type);
        // Builds the ordinary step for choosing a file and runs it at once on the same dialog.
        ModalAnswerer::ChooseFile(path, seen)(modal);
    };
}

// Rewrites the SQLite database at `path` with `sql`.
void ChangeDatabase(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // The change is made with SQL, so the file remains a well-formed database and only its
    // contents are wrong.
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the window opens the file, so that the test holds no connection to it any
    // more.
    sqlite3_close(db);
}
}  // namespace

class InventoryFormatsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    // Declared after the folder, so it is also destroyed first; cleanup likewise drops the window
    // while the folder still exists.
    std::unique_ptr<MainDialog> window_;

    QString Path(const QString& name) const { return folder_->Path(name); }

    // The window on an inventory of one car, saved as mine.dat.
    MainDialog& ShowMine()
    {
        // The car is added and saved before the window is made, so the window opens a file that
        // already agrees with the database.
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"MINE");
        SaveDatabaseFile(Path("mine.dat"), theDatabase);
        window_ = ShowMainWindow(Path("mine.dat"));
        return *window_;
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    // Also runs before each data row, so no row finds files written by the one before.
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
    }
    void cleanup() { window_.reset(); }

    // Opened, the file is the inventory exactly; Save As offers its type and
    // writes the same bytes; Save after an edit writes it in its format.
    void jsonAndSqliteOpenAndSaveExactly_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("JSON") << "json"
                              << "cars.json" << kJsonType;
        QTest::newRow("SQLite") << "sqlite"
                                << "cars.sqlite" << kSqliteType;
        // The name opened ends in .db, while the copy saved from it still gets the usual .sqlite.
        QTest::newRow("SQLite, the .db ending") << "sqlite"
                                                << "cars.db" << kSqliteType;
    }
    void jsonAndSqliteOpenAndSaveExactly()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(QString, type);
        // Kept apart from theDatabase, which the window fills by opening the file, so that the two
        // can be compared.
        Database source;
        // Just the JSON row gets the lone surrogate; SQLite would refuse to export it.
        FillSample(source, format == "json");
        const QByteArray original = WrittenAs(source, format);
        folder_->Write(name, original);
        MainDialog& window = ShowMine();

        {
            ModalAnswerer answers({ModalAnswerer::ChooseFile(Path(name))});
            Click(OpenButton(window));
        }
        QCOMPARE(window.windowTitle(), name + " - Ostrivan");
        // Both sides are turned into inventory data bytes, which makes one comparison cover
        // everything that format stores.
        QCOMPARE(StoredContents(theDatabase), StoredContents(source));  // counters, ids, order, texts
        QCOMPARE(ShownPlates(window).size(), 4);

        QString offered;
        SeenFileDialog seen;
        {
            // The name typed has no ending and no type is picked, so the type offered must supply
            // the ending and the format.
            ModalAnswerer answers({ChooseFileOfType(Path("copy"), {}, &offered, &seen)});
            Click(SaveAsButton(window));
        }
        QCOMPARE(offered, type);
        QCOMPARE(seen.initialName, name);
        const QString copy = format == "json" ? "copy.json" : "copy.sqlite";  // the type's usual ending
        QCOMPARE(window.windowTitle(), copy + " - Ostrivan");
        // Opening and saving without an edit must give back the very bytes that were read.
        QCOMPARE(folder_->Read(copy), original);

        // The car is added behind the window's back, so the list has to be refreshed and the
        // inventory marked as modified by hand.
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T 603");
        window.RefreshCarList();
        SetModified(window, true);
        {
            // No answers are prepared: the file has a name and nobody else has changed it, so Save
            // should ask nothing.
            ModalAnswerer none;
            Click(SaveButton(window));
        }
        QCOMPARE(window.windowTitle(), copy + " - Ostrivan");
        QCOMPARE(folder_->Read(copy), WrittenAs(theDatabase, format));
        QCOMPARE(folder_->Files(), (QStringList{name, copy, "mine.dat"}));  // no lock or temporary file left
    }

    // Saved back, a JSON file is kept as safe as an inventory data file:
    // another program's change is noticed (a failed write is in
    // FullDiskSavesTest).
    void aJsonFileIsSavedAsSafely()
    {
        Database source;
        FillSample(source, true);
        folder_->Write("cars.json", ExportedBytes(source, WriteJson));
        MainDialog& window = ShowMine();
        {
            ModalAnswerer answers({ModalAnswerer::ChooseFile(Path("cars.json"))});
            Click(OpenButton(window));
        }
        QFile file(Path("cars.json"));
        // A line break after the end is still valid JSON with the same cars. The file counts as
        // changed because of its bytes, not because of a different inventory.
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n");
        file.close();
        // Read after the change, so the check below means that the other program's version has
        // survived.
        const QByteArray theirs = folder_->Read("cars.json");

        SeenMessageBox changed;
        {
            // Answering No declines to overwrite, and the save must then leave the file alone.
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::No, &changed)});
            Click(SaveButton(window));
        }
        QCOMPARE(changed.caption, QStringLiteral("File changed"));
        QCOMPARE(folder_->Read("cars.json"), theirs);
        QCOMPARE(folder_->Files(), (QStringList{"cars.json", "mine.dat"}));
    }

    // The chosen type decides a name that tells no format of its own.
    void saveAsWritesTheChosenType_data()
    {
        // The columns are the type picked, the name typed, the name the file must get and the
        // format its bytes must have.
        QTest::addColumn<QString>("type");  // picked in the dialog; empty: as offered
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        QTest::newRow("JSON, a bare name") << kJsonType << "copy"
                                           << "copy.json"
                                           << "json";
        QTest::newRow("SQLite, a bare name") << kSqliteType << "copy"
                                             << "copy.sqlite"
                                             << "sqlite";
        // No type is picked here, so the ending alone has to turn the save into SQLite.
        QTest::newRow("the name's ending tells") << QString() << "copy.sqlite3"
                                                 << "copy.sqlite3"
                                                 << "sqlite";
        // .txt belongs to no inventory format, so the chosen type adds its own ending behind it
        // instead of replacing it.
        QTest::newRow("JSON, another ending") << kJsonType << "copy.txt"
                                              << "copy.txt.json"
                                              << "json";
        // A table can be opened but is not offered for saving, so .csv does not decide the format
        // and gets .sqlite added.
        QTest::newRow("a table's name for an inventory") << kSqliteType << "copy.csv"
                                                         << "copy.csv.sqlite"
                                                         << "sqlite";
        // With the data file type offered first and left selected, the name is taken as typed,
        // without .dat.
        QTest::newRow("an inventory data file keeps any name") << QString() << "copy.txt"
                                                               << "copy.txt"
                                                               << "dat";
    }
    void saveAsWritesTheChosenType()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, format);
        // Filled without the lone surrogate, since some of the rows save as SQLite.
        FillSample(theDatabase, false);
        window_ = ShowMainWindow();
        SeenFileDialog seen;
        {
            ModalAnswerer answers({ChooseFileOfType(Path(typed), type, nullptr, &seen)});
            Click(SaveAsButton(*window_));
        }
        QCOMPARE(seen.nameFilters, (QStringList{"Inventory data files (*.dat)", kJsonType, kSqliteType}));
        QCOMPARE(window_->windowTitle(), written + " - Ostrivan");
        // Exactly one file may exist afterwards: none under the name as typed if an ending was
        // added, and no temporary one.
        QCOMPARE(folder_->Files(), QStringList{written});
        QCOMPARE(folder_->Read(written), WrittenAs(theDatabase, format));
    }

    // SQLite cannot hold a lone surrogate: the save is refused, nothing is
    // written, and the inventory stays unsaved.
    void aTextSqliteCannotHoldIsRefused()
    {
        FillSample(theDatabase, true);
        window_ = ShowMainWindow();
        // Marked as modified beforehand, so the check at the end shows that the refused save did
        // not clear the mark.
        SetModified(*window_, true);
        SeenMessageBox error;
        {
            ModalAnswerer answers(
                {ModalAnswerer::ChooseFile(Path("copy.sqlite")), ModalAnswerer::Press(QMessageBox::Ok, &error)});
            Click(SaveAsButton(*window_));
        }
        QCOMPARE(error.caption, QStringLiteral("Error"));
        // The fourth car has id 10 because FillSample skips seven ids, so the message must tell
        // the id from the place in the list.
        QCOMPARE(error.text,
                 QStringLiteral("Failed to save database\n\ncopy.sqlite: car id 10 (number 4 in the list): its "
                                "plate holds a lone surrogate, which SQLite text cannot hold exactly; "
                                "the json format keeps it"));
        QCOMPARE(folder_->Files(), QStringList());
        QVERIFY(window_->IsModified());
    }

    // A table's rows become a new inventory, unsaved; the rows not taken and
    // the numbers read as the dialogs read them are named in one message.
    void aCsvTableOpensAsANewInventory_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<QString>("message");  // empty: none
        const QByteArray header = "Brand,Model,Door count,Year,Plate no.\r\n";
        QTest::newRow("every row taken") << header + "Tatra,603,4,1962,T 603\r\nLada,Niva,3,1977,L 1\r\n"
                                         << QStringList{"T 603", "L 1"} << QString();
        // The optional ID column shifts the others by one; the row checks that the plate is still
        // taken from the right column.
        QTest::newRow("an export, with its ID column")
            << QByteArray("ID,Brand,Model,Door count,Year,Plate no.\r\n7,Tatra,603,4,1962,T 603\r\n")
            << QStringList{"T 603"} << QString();
        // With semicolons between the fields, the comma in the plate is ordinary text and must not
        // split it.
        QTest::newRow("semicolons, as a spreadsheet saves it")
            << QByteArray("Brand;Model;Door count;Year;Plate no.\r\nTatra;603;4;1962;T 603, 2\r\n")
            << QStringList{"T 603, 2"} << QString();
        QTest::newRow("rows not taken")
            << header +
                   "Tatra,603,4,1962,T 603\r\nLada,Niva,3,1977,\r\nLada,Niva,3,1980,T 603\r\nVolvo,240,4,1988,V\r\n"
            << QStringList{"T 603", "V"}
            << "cars.csv: 2 of 4 rows were not taken:\n"
               "line 3: Please fill in all required fields\n"
               "line 4: A car with this plate number already exists";
        // A single refused row changes the wording from "rows were" to "row was".
        QTest::newRow("one row not taken")
            << header + "Tatra,603,4,1962,T 603\r\nTatra,603,4,1962,T 603\r\n"
            << QStringList{"T 603"}
            << "cars.csv: 1 of 2 rows was not taken:\nline 3: A car with this plate number already exists";
        // The digits before the first other character count: "2x" gives 2, "19x0" gives 19, and
        // "%2", which has none in front, gives 0. The cars are taken all the same. "%2" also looks
        // like a place marker of QString::arg and must come through the message unchanged.
        QTest::newRow("numbers read as the dialogs read them")
            << header + "Tatra,603,2x,1962,T 603\r\nLada,Niva,3,19x0,L 1\r\nVolvo,240,4,%2,V\r\n"
            << QStringList{"T 603", "L 1", "V"}
            << "cars.csv: 3 of 3 rows have a number guessed:\n"
               "line 2: door count \u201c2x\u201d read as 2\n"
               "line 3: year \u201c19x0\u201d read as 19\n"
               "line 4: year \u201c%2\u201d read as 0";
        // Both kinds of remark share one box, the refused rows first, then a blank line and the
        // guessed numbers.
        QTest::newRow("a row not taken and a number guessed")
            << header + "Tatra,603,4,1962,T 603\r\nLada,Niva,3,1977,\r\nLada,Niva,3,19x0,L\r\n"
            << QStringList{"T 603", "L"}
            << "cars.csv: 1 of 3 rows was not taken:\nline 3: Please fill in all required fields\n\n"
               "1 of 3 rows has a number guessed:\nline 4: year \u201c19x0\u201d read as 19";
        QByteArray many = header + "Tatra,603,4,1962,T 603\r\n";
        for (int i = 0; i < 7; ++i) many += "Tatra,603,4,1962,T 603\r\n";
        QTest::newRow("more rows not taken than are listed") << many << QStringList{"T 603"}
                                                             << "cars.csv: 7 of 8 rows were not taken:\n"
                                                                "line 3: A car with this plate number already exists\n"
                                                                "line 4: A car with this plate number already exists\n"
                                                                "line 5: A car with this plate number already exists\n"
                                                                "line 6: A car with this plate number already exists\n"
                                                                "line 7: A car with this plate number already exists\n"
                                                                "\u2026 and 2 more";
    }
    void aCsvTableOpensAsANewInventory()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, plates);
        QFETCH(QString, message);
        folder_->Write("cars.csv", csv);
        MainDialog& window = ShowMine();
        SeenMessageBox seen;
        {
            std::vector<Step> steps{ModalAnswerer::ChooseFile(Path("cars.csv"))};
            // The step for the message is added only when one is expected, as a table without
            // remarks opens with no box to answer.
            if (!message.isEmpty()) steps.push_back(ModalAnswerer::Press(QMessageBox::Ok, &seen));
            ModalAnswerer answers(std::move(steps));
            Click(OpenButton(window));
        }
        // Comparing descriptions checks the title, text, icon and buttons at once and shows all of
        // them when they differ.
        if (!message.isEmpty())
            QCOMPARE(Describe(seen), Describe({"Ostrivan", message, QMessageBox::Warning,
                                               QMessageBox::StandardButtons(QMessageBox::Ok)}));
        // The star marks the rows as unsaved, and the title does not take the table's name.
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled* - Ostrivan"));
        QCOMPARE(ShownPlates(window), plates);

        // Save asks where the new inventory goes, as for any new one.
        SeenFileDialog dialog;
        {
            // The bare name gets .dat, as the inventory data format is the one offered for a new
            // inventory.
            ModalAnswerer answers({ModalAnswerer::ChooseFile(Path("table"), &dialog)});
            Click(SaveButton(window));
        }
        QVERIFY(dialog.saving);
        QCOMPARE(dialog.initialName, QStringLiteral("Untitled"));
        QCOMPARE(window.windowTitle(), QStringLiteral("table.dat - Ostrivan"));
        QCOMPARE(folder_->Read("table.dat"), StoredContents(theDatabase));
        // The table was only read; saving the inventory made from it must not write back to it.
        QCOMPARE(folder_->Read("cars.csv"), csv);
    }

    // No file holds a table's rows yet: their Save As starts in the table's
    // folder, until New makes another inventory.
    void aTablesSaveAsStartsInItsFolder()
    {
        QVERIFY(QDir(folder_->Folder()).mkdir("tables"));
        folder_->Write("tables/cars.csv", "Brand,Model,Door count,Year,Plate no.\r\nTatra,603,4,1962,T 603\r\n");
        window_ = ShowMainWindow();
        // Opens Save As, notes the folder it starts in and cancels, so that asking leaves no file
        // behind and can be repeated.
        const auto saveAsStartsIn = [&] {
            SeenFileDialog dialog;
            ModalAnswerer answers({ModalAnswerer::CancelFileDialog(&dialog)});
            Click(SaveAsButton(*window_));
            return dialog.folder;
        };
        // Noted before the table is opened, as the folder to which New has to bring the dialog
        // back.
        const QString untitledFolder = saveAsStartsIn();
        {
            ModalAnswerer answers({ModalAnswerer::ChooseFile(Path("tables/cars.csv"))});
            Click(OpenButton(*window_));
        }
        QCOMPARE(saveAsStartsIn(), QDir(Path("tables")).absolutePath());
        {
            // The table's rows count as unsaved, so New asks about them first; No lets it go on
            // without saving.
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::No)});  // the table's rows are not saved
            Click(NewButton(*window_));
        }
        QCOMPARE(saveAsStartsIn(), untitledFolder);
    }

    // A file that cannot be read whole is refused, naming the file, what is
    // wrong and where; the window stays as it was.
    void damagedFilesChangeNothing_data()
    {
        // The damaged files are derived from a valid export of this sample, so that each one
        // differs from a good file in a single known way.
        Database sample;
        FillSample(sample, false);
        const QByteArray json = ExportedBytes(sample, WriteJson);
        const QByteArray header = "Brand,Model,Door count,Year,Plate no.\r\n";
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("sql");  // run on the file after it is written
        QTest::addColumn<QString>("reason");
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end. With two bytes in all, the data stops at byte 2.
        QTest::newRow("inventory data: cut short")
            << "bad.dat" << QByteArray("\x01\x00", 2) << QByteArray()
            << "\u201c"
               "bad.dat\u201d: the file ends inside the brand counter at byte 2.";
        // The replacement hits cars[1] and cars[3], which share a model. The message names the
        // first of them, counting from 0.
        QTest::newRow("JSON: a car of no model")
            << "bad.json" << QByteArray(json).replace("\"model\": 1", "\"model\": 9") << QByteArray()
            << "bad.json: $.cars[1].model: no model has the id 9";
        // Cut after 40 bytes, in the middle of an object, so the parser reports the end of the
        // text as the place.
        QTest::newRow("JSON: malformed")
            << "bad.json" << json.left(40) << QByteArray()
            << "bad.json: $: the JSON is malformed at byte 40: Missing a comma or '}' after an object member.";
        // Row 2 of the table is the second car. The SQL runs on the finished file, so it is the
        // contents that fail and not the database format.
        QTest::newRow("SQLite: a car of no model")
            << "bad.sqlite" << ExportedBytes(sample, WriteSqlite)
            << QByteArray("UPDATE cars SET model_id = 9 WHERE rowid = 2")
            << "bad.sqlite: table cars, rowid 2, column model_id: no model has the id 9";
        QTest::newRow("SQLite: no database") << "bad.db" << QByteArray("not a database, not at all") << QByteArray()
                                             << "bad.db: is not a SQLite database";
        QTest::newRow("CSV: another header")
            << "bad.csv" << QByteArray("Plate,Year\r\nT 603,1962\r\n") << QByteArray()
            << "bad.csv: line 1: the first line must be the header \"Brand,Model,Door count,Year,Plate no.\", "
               "optionally with an \"ID\" column first";
        // The byte 0xFF occurs nowhere in UTF-8, so the text cannot be decoded whatever surrounds
        // it.
        QTest::newRow("CSV: not UTF-8") << "bad.csv" << header + "Tatra,603,4,1962,T\xff\r\n"
                                        << QByteArray() << "bad.csv: line 2: is not UTF-8 text; save it as CSV UTF-8";
        // The quote is never closed, so the field runs on to the end of the file; the message
        // names the line it began on.
        QTest::newRow("CSV: an open quote") << "bad.csv" << header + "Tatra,\"603,4,1962,T\r\n"
                                            << QByteArray() << "bad.csv: line 2: a quoted field is not closed";
        QTest::newRow("CSV: the header only")
            << "bad.csv" << header << QByteArray() << "bad.csv: the table holds no cars, only its header";
        QTest::newRow("CSV: no row taken") << "bad.csv" << header + "Tatra,603,,1962,T 603\r\nLada,Niva,3,,L\r\n"
                                           << QByteArray()
                                           << "bad.csv: 2 of 2 rows were not taken:\n"
                                              "line 2: Please fill in all required fields\n"
                                              "line 3: Please fill in all required fields";
        QTest::newRow("CSV: empty") << "bad.csv" << QByteArray() << QByteArray()
                                    << "bad.csv: line 1: the file is empty: the header line is missing";
    }
    void damagedFilesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, sql);
        QFETCH(QString, reason);
        folder_->Write(name, bytes);
        // Runs before the window opens the file, and just for the rows that carry SQL.
        if (!sql.isEmpty()) ChangeDatabase(Path(name), sql.constData());
        MainDialog& window = ShowMine();
        // Taken once the window has loaded mine.dat, so the comparison below covers the whole
        // inventory and not just the plates shown.
        const QByteArray before = StoredContents(theDatabase);
        SeenMessageBox error;
        {
            ModalAnswerer answers(
                {ModalAnswerer::ChooseFile(Path(name)), ModalAnswerer::Press(QMessageBox::Ok, &error)});
            Click(OpenButton(window));
        }
        QCOMPARE(error.caption, QStringLiteral("Error"));
        QCOMPARE(error.text, "Failed to load database\n\n" + reason);
        // The title carries no star and still names the old file: a failed open neither renames
        // the inventory nor marks it as modified.
        QCOMPARE(window.windowTitle(), QStringLiteral("mine.dat - Ostrivan"));
        QCOMPARE(StoredContents(theDatabase), before);
        QCOMPARE(ShownPlates(window), QStringList{"MINE"});
    }

    // Changes that wait in a write-ahead log beside the database are not in
    // its bytes: such a file is refused rather than read without them.
    void aWriteAheadLogWithChangesIsRefused()
    {
        Database sample;
        FillSample(sample, false);
        folder_->Write("cars.sqlite", ExportedBytes(sample, WriteSqlite));
        // The name is the database's own with "-wal" added, which is where SQLite keeps its log.
        // The contents are no real log; that the file is there and not empty is enough for the
        // refusal.
        folder_->Write("cars.sqlite-wal", QByteArray("changes"));
        MainDialog& window = ShowMine();
        SeenMessageBox error;
        {
            ModalAnswerer answers(
                {ModalAnswerer::ChooseFile(Path("cars.sqlite")), ModalAnswerer::Press(QMessageBox::Ok, &error)});
            Click(OpenButton(window));
        }
        // The text names the log and gives two ways out, since the database file itself is valid
        // and could be read without a complaint.
        QCOMPARE(error.text,
                 QStringLiteral("Failed to load database\n\ncars.sqlite: its write-ahead log cars.sqlite-wal "
                                "holds changes not yet in the database; close the program that has it "
                                "open, or run PRAGMA wal_checkpoint, and try again"));
        QCOMPARE(ShownPlates(window), QStringList{"MINE"});
    }
};

QTEST_MAIN(InventoryFormatsTest)
#include "InventoryFormatsTest.moc"
