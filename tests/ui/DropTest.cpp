/*
 * Delivers hand-made drag events to the main window and checks which contents it opens and which
 * it refuses. init() writes sample files into a new scratch folder, Show() puts one car into
 * theDatabase and shows the window on mine.dat, and DragAndDrop() sends the two events and returns
 * the window's answers. An open may still be pending when the drop returns, so the tests wait for
 * its effects. These show in the caption, the list and theDatabase.
 */
#include "data/Database.h"
#include "exchange/JsonExport.h"
#include "file/DatabaseFile.h"
#include "file/SystemPaths.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {
// The answers are copied out of the two events, which end with DragAndDrop().
struct Dropped {
    bool entered;  // the drag was welcome
    bool dropped;  // the drop was taken
    Qt::DropAction action;
};

// Drags `data` over the list and drops it there, as the system delivers a
// drag and drop to the window; the source offers `actions` and proposes a
// move when it may (Shift held in a file manager).
Dropped DragAndDrop(MainDialog& window, QMimeData& data,
                    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    const QPoint where = CarList(window)->geometry().center();
    // Holding Shift makes Qt propose a move. The later check for a copy therefore shows that the
    // window chose copying itself; without Shift it could pass on the default.
    const auto modifiers = actions & Qt::MoveAction ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(where, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&window, &enter);
    // The drop is sent even if the drag was refused, so the drop handler's own refusal is tested
    // too.
    QDropEvent drop(where, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
}
}  // namespace

class DropTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    // cleanup() destroys the window before the next init() replaces folder_, so the window never
    // outlives the folder its file is in.
    std::unique_ptr<MainDialog> window_;

    // The car is added before the window is made, so the window finds it there. The reference
    // stays valid until cleanup().
    MainDialog& Show()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"MINE");
        window_ = ShowMainWindow(folder_->Path("mine.dat"));
        return *window_;
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
        // The same two cars are stored in three formats, so each good file must yield two, which
        // cannot be mistaken for the single car that Show() adds.
        Database two;
        AddTestCar(two, u"Tatra", u"603", 1962, u"T 603");
        AddTestCar(two, u"Lada", u"Niva", 1977, u"L 1977");
        SaveDatabaseFile(folder_->Path("cars.dat"), two);
        folder_->Write("cars.json", ExportedBytes(two, WriteJson));
        folder_->Write("cars.csv",
                       "Brand,Model,Door count,Year,Plate no.\r\nTatra,603,4,1962,T 603\r\n"
                       "Lada,Niva,3,1977,L 1977\r\n");
        QFile damaged(folder_->Path("damaged.dat"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The length is passed because the bytes include zeros; without it the array would end
        // after the first byte. The file is flushed and closed when `damaged` goes out of scope at
        // the end of init().
        damaged.write(QByteArray("\x03\x00\x00", 3));
        // A folder with a .dat name shows that the name alone does not make something a file to
        // open.
        QVERIFY(QDir(folder_->Folder()).mkdir("folder.dat"));
    }
    void cleanup() { window_.reset(); }

    // A dropped file goes the way Open goes after its dialog.
    void oneDroppedFileOpensLikeOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("answer");  // to the unsaved-changes question
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("cars");
        QTest::newRow("good file") << "cars.dat" << false << ""
                                   << "cars.dat - Ostrivan" << 2;
        QTest::newRow("a JSON inventory") << "cars.json" << false << ""
                                          << "cars.json - Ostrivan" << 2;
        // A table becomes a new inventory without a file of its own, hence "Untitled" and the star
        // for unsaved changes. The header line is no car, so three lines give two.
        QTest::newRow("a CSV table: its rows, a new inventory") << "cars.csv" << false << ""
                                                                << "Untitled* - Ostrivan" << 2;
        QTest::newRow("damaged file: error, nothing changes") << "damaged.dat" << false << ""
                                                              << "mine.dat - Ostrivan" << 1;
        QTest::newRow("unsaved changes, No") << "cars.dat" << true << "no"
                                             << "cars.dat - Ostrivan" << 2;
        QTest::newRow("unsaved changes, Cancel") << "cars.dat" << true << "cancel"
                                                 << "mine.dat* - Ostrivan" << 1;
    }
    void oneDroppedFileOpensLikeOpen()
    {
        QFETCH(QString, file);
        QFETCH(bool, unsaved);
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(int, cars);
        MainDialog& window = Show();
        // Line edits take drops by default in Qt, so one left that way would catch the file before
        // the window does. The bar is shown first so that the check below meets the window with it
        // open.
        window.ShowFindBar();
        // The system hands a drop to the widget under the pointer, or to the
        // first one up its parents that takes drops: none but the window.
        for (QWidget* child : window.findChildren<QWidget*>())
            QVERIFY2(!child->acceptDrops(), qPrintable(child->objectName()));
        if (unsaved) SetModified(window, true);

        SeenMessageBox question;
        SeenMessageBox error;
        // The steps stand in the order in which the boxes must appear: the question about unsaved
        // changes comes before the attempt to load.
        std::vector<ModalAnswerer::Step> steps;
        if (unsaved)
            steps.push_back(ModalAnswerer::Press(answer == "no" ? QMessageBox::No : QMessageBox::Cancel, &question));
        if (file == "damaged.dat") steps.push_back(ModalAnswerer::Press(QMessageBox::Ok, &error));
        // The answers are ready before the drop, since a modal box waits in its own event loop
        // until someone presses a button.
        ModalAnswerer answerer(std::move(steps));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder_->Path(file))});
        const Dropped result = DragAndDrop(window, data);
        QVERIFY(result.entered);
        QVERIFY(result.dropped);
        QCOMPARE(result.action, Qt::CopyAction);  // never a move: the file stays where it was
        QTRY_COMPARE(window.windowTitle(), caption);
        // The caption alone is not enough to wait for: in the damaged and Cancel rows it is the
        // same before and after, so that check passes at once, perhaps before the box has
        // appeared.
        QTRY_VERIFY(answerer.AllAnswered());
        if (unsaved) QCOMPARE(question.text, QStringLiteral("Do you want to save the changes to mine.dat?"));
        if (file == "damaged.dat") {
            QCOMPARE(error.caption, QStringLiteral("Error"));
            QVERIFY2(error.text.startsWith("Failed to load database\n\n"), qPrintable(error.text));
        }
        QCOMPARE(CarList(window)->model()->rowCount(), cars);
        QCOMPARE(int(theDatabase.cars.size()), cars);
    }

    // A name as the system holds it comes percent-encoded byte by byte, as
    // a file manager sends it, and opens that very file: on POSIX bytes that
    // are no UTF-8, on Windows (UTF-16 names) a letter beyond the BMP.
    void aNameOfTheSystemsOwnOpens()
    {
        Database two;
        AddTestCar(two, u"Tatra", u"603", 1962, u"T 603");
        AddTestCar(two, u"Lada", u"Niva", 1977, u"L 1977");
#ifdef Q_OS_WIN
        const QString path = folder_->WriteInventory(QStringLiteral("\U0001F697.dat"), two);
        // Slash and colon are left unencoded so that the drive letter and the separators keep
        // their meaning in the address.
        const QByteArray uri = "file:///" + QDir::fromNativeSeparators(path).toUtf8().toPercentEncoding("/:");
        const QString caption = QStringLiteral("\U0001F697.dat - Ostrivan");
#else
        const QString path = folder_->WriteInventory(FromSystemPath("caf\xE9.dat"), two);
        // The system's bytes are encoded, not the QString, so the byte E9 travels as %E9 and the
        // address ends in "caf%E9.dat".
        const QByteArray uri = "file://" + SystemPath(path).toPercentEncoding("/");
        // The caption spells the odd byte out as a backslash, x, e and 9, while the path compared
        // below keeps the byte itself.
        const QString caption = QStringLiteral("caf\\xe9.dat - Ostrivan");
#endif
        MainDialog& window = Show();
        ModalAnswerer none;
        QMimeData data;
        // The raw format is set instead of calling setUrls(), so the window gets exactly these
        // encoded bytes. A line of text/uri-list ends with CR LF.
        data.setData("text/uri-list", uri + "\r\n");
        const Dropped result = DragAndDrop(window, data);
        QVERIFY(result.entered);
        QVERIFY(result.dropped);
        QTRY_COMPARE(window.windowTitle(), caption);
        QCOMPARE(CurrentPath(window), path);
        QCOMPARE(ShownPlates(window), QStringList({"T 603", "L 1977"}));
    }

    void everythingElseIsRefused_data()
    {
        // Local file names, or whole addresses.
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("text");
        QTest::newRow("two files") << QStringList{"cars.dat", "damaged.dat"} << "";
        QTest::newRow("a folder") << QStringList{"folder.dat"} << "";
        QTest::newRow("a web address") << QStringList{"https://example.org/cars.dat"} << "";
        // The text is the name of a file that does exist in the folder, yet as plain text it must
        // not open it.
        QTest::newRow("text, no file") << QStringList{} << "cars.dat";
        QTest::newRow("a file that may only be moved") << QStringList{"cars.dat", "move only"} << "";
    }
    void everythingElseIsRefused()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QString, text);
        // "move only" is a flag and not a file name. removeAll() strips it and tells whether it
        // was there: {"cars.dat", "move only"} leaves {"cars.dat"} and returns 1, so the source
        // offers nothing but a move.
        const bool moveOnly = dragged.removeAll("move only") > 0;
        QList<QUrl> urls;
        // A name with a colon is taken as a whole address; the others are looked up in the scratch
        // folder.
        for (const QString& name : dragged)
            urls << (name.contains(':') ? QUrl(name) : QUrl::fromLocalFile(folder_->Path(name)));
        MainDialog& window = Show();
        ModalAnswerer none;
        QMimeData data;
        if (!urls.isEmpty()) data.setUrls(urls);
        if (!text.isEmpty()) data.setText(text);
        const Dropped result = moveOnly ? DragAndDrop(window, data, Qt::MoveAction) : DragAndDrop(window, data);
        QVERIFY(!result.entered);
        QVERIFY(!result.dropped);
        QTest::qWait(20);  // a queued open would have run by now
        QCOMPARE(window.windowTitle(), QStringLiteral("mine.dat - Ostrivan"));
        QCOMPARE(theDatabase.cars.size(), size_t(1));
    }
};

QTEST_MAIN(DropTest)
#include "DropTest.moc"
