// The window on a PostgreSQL server of the test's own: open, save, another
// desk's push seen in the bar and met at Save, a server that goes away, a
// password asked for.
#include "data/Database.h"
#include "exchange/PostgresConnection.h"
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "tests/support/WindowEdits.h"
#include "ui/CarListModel.h"
#include "ui/MainDialog.h"
#include "ui/ServerInventoryDialog.h"
#include "ui/ServerNoticeBar.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace {

QString ConnInfo(const PostgresServer& server, const char* user = PostgresServer::kSuperuser)
{
    return QString::fromStdString(server.ConnInfo(user));
}

// Another desk's push: what it pushes arrives on the server with its notice.
int64_t PushAsAnotherDesk(const PostgresServer& server, const QString& name, const Database& db,
                          std::optional<int64_t> ifRevision = std::nullopt)
{
    PostgresConnection connection(ConnInfo(server));
    return PushInventory(connection, name, db, ifRevision).revision;
}

PulledInventory Pulled(const PostgresServer& server, const QString& name)
{
    PostgresConnection connection(ConnInfo(server));
    return PullInventory(connection, name);
}

// The pulled inventory as a .dat file holds it.
QByteArray PulledBytes(const PostgresServer& server, const QString& name)
{
    PulledInventory pulled = Pulled(server, name);
    return StoredContents(pulled.db);
}

Database TwoCars()
{
    Database db;
    AddTestCar(db, u"Tatra", u"603", 1962, u"T 603");
    AddTestCar(db, u"Lada", u"Niva", 1977, u"L 1977");
    return db;
}

// Fills in the server dialog as a user does: the connection typed, Connect,
// then Enter on `name` in the list (opening) or `name` typed (saving).
ModalAnswerer::Step ChooseOnServer(const QString& conninfo, const QString& name)
{
    return ModalAnswerer::Drive<ServerInventoryDialog>([conninfo, name](ServerInventoryDialog& dialog) {
        auto* connection = Child<QComboBox>(dialog, "connection");
        connection->lineEdit()->clear();
        Type(connection->lineEdit(), conninfo);
        Child<QPushButton>(dialog, "connect")->click();
        auto* list = Child<QTreeWidget>(dialog, "inventories");
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("name"))) {
            field->clear();
            Type(field, name);
            PressKeyIn(field, Qt::Key_Return);
            return;
        }
        const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name + QStringLiteral(" is not listed")));
        list->setCurrentItem(found[0]);
        PressKeyIn(list, Qt::Key_Return);
    });
}

void OpenFromServerThroughWindow(MainDialog& window, const QString& conninfo, const QString& name)
{
    const ModalAnswerer answers({ChooseOnServer(conninfo, name)});
    window.OnOpenFromServer();
}

ServerNoticeBar* BarOf(const MainDialog& window)
{
    return window.findChild<ServerNoticeBar*>(QStringLiteral("serverNoticeBar"));
}

QString BarText(const MainDialog& window) { return BarOf(window)->findChild<QLabel*>()->text(); }

}  // namespace

class ServerWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    MainDialog& Window() { return *window_; }

private slots:
    void initTestCase()
    {
        // No password from the user's own files: the password test's role
        // must be asked for.
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
        qunsetenv("PGPASSWORD");
        qunsetenv("PGSERVICEFILE");
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
    }
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase = Database();
        window_ = ShowMainWindow();
    }
    void cleanup()
    {
        window_.reset();
        theDatabase = Database();
    }

    // Open, edit, Save: the caption follows the revision, and the server
    // holds exactly what the window saved, byte for byte as the tool pulls it.
    void openEditSaveAndPull()
    {
        PushAsAnotherDesk(TestServer(), "Kyiv desk", TwoCars());
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Kyiv desk");
        QCOMPARE(Window().windowTitle(), QStringLiteral("Kyiv desk — server localhost (revision 1) - Ostrivan"));
        QCOMPARE(ShownPlates(Window()), QStringList({"T 603", "L 1977"}));

        AddCarThroughWindow(Window(), "Tatra", "603", "1970", "T 1970");
        QCOMPARE(Window().windowTitle(), QStringLiteral("Kyiv desk — server localhost (revision 1)* - Ostrivan"));
        QVERIFY(Window().OnSaveDatabase());
        QCOMPARE(Window().windowTitle(), QStringLiteral("Kyiv desk — server localhost (revision 2) - Ostrivan"));

        const QString pulled = folder_->Path("pulled.dat");
        QProcess tool;
        tool.start(QStringLiteral(OSTRIVAN_DAT_PATH),
                   {"pull", ConnInfo(TestServer()), "--as", "Kyiv desk", "-o", pulled, "-q"});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        QCOMPARE(Contents(pulled), StoredContents(theDatabase));

        // Reopened, it is the same again; New forgets the server.
        Window().OnNewDatabase();
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Kyiv desk");
        QCOMPARE(StoredContents(theDatabase), Contents(pulled));
        Window().OnNewDatabase();
        QCOMPARE(Window().windowTitle(), QStringLiteral("Untitled - Ostrivan"));
    }

    // Another desk pushes: the bar tells who and which revision; Save then
    // asks and changes nothing on the server until told. Cancel keeps all,
    // Replace pushes over theirs, and the bar goes with the save.
    void anotherDesksPushIsToldAndAskedAbout()
    {
        PushAsAnotherDesk(TestServer(), "Lviv desk", TwoCars());
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Lviv desk");
        AddCarThroughWindow(Window(), "Lada", "Niva", "1990", "MINE 1");

        Database theirs = TwoCars();
        AddTestCar(theirs, u"Lada", u"Niva", 1991, u"THEIRS 1");
        PushAsAnotherDesk(TestServer(), "Lviv desk", theirs, 1);
        QTRY_VERIFY_WITH_TIMEOUT(BarOf(Window())->isVisible(), 10000);
        QVERIFY2(BarText(Window()).startsWith(QStringLiteral("Revision 2 was pushed by ostrivan at ")),
                 qPrintable(BarText(Window())));
        // The list makes room for the bar.
        QVERIFY(CarList(Window())->geometry().top() > BarOf(Window())->geometry().bottom());

        SeenMessageBox asked;
        {
            const ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Cancel, &asked)});
            QVERIFY(!Window().OnSaveDatabase());
        }
        QVERIFY2(asked.text.contains(QStringLiteral("Revision 2 of “Lviv desk” was pushed by ostrivan")),
                 qPrintable(asked.text));
        QVERIFY(Window().IsModified());
        QCOMPARE(PulledBytes(TestServer(), "Lviv desk"), StoredContents(theirs));

        {
            const ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Yes)});
            QVERIFY(Window().OnSaveDatabase());
        }
        QCOMPARE(Pulled(TestServer(), "Lviv desk").revision, 3);
        QCOMPARE(PulledBytes(TestServer(), "Lviv desk"), StoredContents(theDatabase));
        QVERIFY(!Window().IsModified());
        QVERIFY(BarOf(Window())->isHidden());
        // Its own push is no news.
        QTest::qWait(300);
        QVERIFY(BarOf(Window())->isHidden());
    }

    // Save as a file after the question: the window then stands for the file.
    void saveAsFileAfterAConflict()
    {
        PushAsAnotherDesk(TestServer(), "Odesa desk", TwoCars());
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Odesa desk");
        AddCarThroughWindow(Window(), "Lada", "Niva", "1990", "MINE 2");
        PushAsAnotherDesk(TestServer(), "Odesa desk", TwoCars(), 1);
        const QString path = folder_->Path("mine.dat");
        {
            const ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Save), ModalAnswerer::ChooseFile(path)});
            QVERIFY(Window().OnSaveDatabase());
        }
        QCOMPARE(Contents(path), StoredContents(theDatabase));
        QCOMPARE(Window().windowTitle(), QStringLiteral("mine.dat - Ostrivan"));
        QCOMPARE(Pulled(TestServer(), "Odesa desk").revision, 2);
    }

    // Reload after another desk's push replaces the list in place: the
    // sort stays, and so does the selection where its car still is.
    void reloadKeepsSortAndSelection()
    {
        Database ours = TwoCars();
        AddTestCar(ours, u"Lada", u"Niva", 1980, u"A 1980");
        PushAsAnotherDesk(TestServer(), "Kharkiv desk", ours);
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Kharkiv desk");
        ClickHeading(Window(), CarListModel::PlateColumn);
        QCOMPARE(ShownPlates(Window()), QStringList({"A 1980", "L 1977", "T 603"}));
        CarList(Window())->selectRow(1);  // L 1977

        // Theirs drops T 603 and adds B 1 (whose id is the next one).
        Database theirs;
        AddTestCar(theirs, u"Tatra", u"603", 1962, u"T 603");
        AddTestCar(theirs, u"Lada", u"Niva", 1977, u"L 1977");
        AddTestCar(theirs, u"Lada", u"Niva", 1980, u"A 1980");
        theirs.cars.erase(theirs.cars.begin());
        AddTestCar(theirs, u"Lada", u"Niva", 2001, u"B 1");
        PushAsAnotherDesk(TestServer(), "Kharkiv desk", theirs);
        QTRY_VERIFY_WITH_TIMEOUT(BarOf(Window())->isVisible(), 10000);

        // With unsaved changes it asks first; No keeps them.
        SetModified(Window(), true);
        {
            const ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::No)});
            Child<QPushButton>(*BarOf(Window()), "reload")->click();
        }
        QCOMPARE(ShownPlates(Window()), QStringList({"A 1980", "L 1977", "T 603"}));
        SetModified(Window(), false);

        Child<QPushButton>(*BarOf(Window()), "reload")->click();
        QCOMPARE(ShownPlates(Window()), QStringList({"A 1980", "B 1", "L 1977"}));
        const QModelIndexList selected = CarList(Window())->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), 2);
        QCOMPARE(Window().windowTitle(), QStringLiteral("Kharkiv desk — server localhost (revision 2) - Ostrivan"));
        QVERIFY(BarOf(Window())->isHidden());
    }

    // A new name through Save to Server, then the same name again from an
    // inventory that is not that one: asked, as for another desk's push.
    void saveToServerUnderANewAndAnExistingName()
    {
        theDatabase = TwoCars();
        Window().RefreshCarList();
        {
            const ModalAnswerer answers({ChooseOnServer(ConnInfo(TestServer()), "Dnipro desk")});
            QVERIFY(Window().OnSaveToServer());
        }
        QCOMPARE(Window().windowTitle(), QStringLiteral("Dnipro desk — server localhost (revision 1) - Ostrivan"));
        QCOMPARE(PulledBytes(TestServer(), "Dnipro desk"), StoredContents(theDatabase));

        Window().OnNewDatabase();
        SeenMessageBox asked;
        {
            const ModalAnswerer answers({ChooseOnServer(ConnInfo(TestServer()), "Dnipro desk"),
                                         ModalAnswerer::Press(QMessageBox::Cancel, &asked)});
            QVERIFY(!Window().OnSaveToServer());
        }
        QVERIFY2(asked.text.contains(QStringLiteral("“Dnipro desk” is already on the server: revision 1")),
                 qPrintable(asked.text));
        QCOMPARE(Pulled(TestServer(), "Dnipro desk").db.cars.size(), 2u);
    }

    // The server goes away during a save: Save says why and keeps the inventory, its
    // mark and its undo history; the bar says the connection is lost; Save
    // As to a file still works.
    void aServerThatGoesAwayLosesNothing()
    {
        auto server = std::make_unique<PostgresServer>();
        const QString conninfo = ConnInfo(*server);
        PushAsAnotherDesk(*server, "Poltava desk", TwoCars());
        OpenFromServerThroughWindow(Window(), conninfo, "Poltava desk");
        AddCarThroughWindow(Window(), "Lada", "Niva", "1990", "KEPT 1");
        const QByteArray edited = StoredContents(theDatabase);

        // The push waits for a lock another session holds; the server
        // stops meanwhile.
        auto holder = std::make_unique<PostgresConnection>(conninfo);
        holder->Execute("BEGIN");
        holder->Execute("LOCK TABLE ostrivan.inventories IN ACCESS EXCLUSIVE MODE");
        SeenMessageBox error;
        {
            const ModalAnswerer answers(
                {ModalAnswerer::Drive<QProgressDialog>([&](QProgressDialog&) { server.reset(); }),
                 ModalAnswerer::Press(QMessageBox::Ok, &error)});
            QVERIFY(!Window().OnSaveDatabase());
        }
        holder.reset();
        QVERIFY2(error.text.startsWith(QStringLiteral("Failed to save database\n\n")), qPrintable(error.text));
        QVERIFY2(error.text.contains(conninfo), qPrintable(error.text));
        QVERIFY(Window().IsModified());
        QCOMPARE(StoredContents(theDatabase), edited);
        QTRY_VERIFY_WITH_TIMEOUT(BarText(Window()).startsWith(QStringLiteral("The connection to the server is lost")),
                                 10000);
        Window().OnUndo();
        QCOMPARE(theDatabase.cars.size(), 2u);
        Window().OnRedo();

        const QString path = folder_->Path("kept.dat");
        {
            const ModalAnswerer answers({ModalAnswerer::ChooseFile(path)});
            QVERIFY(Window().OnSaveDatabaseAs());
        }
        QCOMPARE(Contents(path), edited);
    }

    // What a push refuses, Save refuses with the same words, naming the car.
    void saveRefusesWhatTheServerCannotHold()
    {
        PushAsAnotherDesk(TestServer(), "Sumy desk", TwoCars());
        OpenFromServerThroughWindow(Window(), ConnInfo(TestServer()), "Sumy desk");
        // No dialog takes it in; another program's file could hold it.
        theDatabase.cars[1]->plate = std::u16string(1, char16_t(0xD800));
        SetModified(Window(), true);
        SeenMessageBox error;
        {
            const ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &error)});
            QVERIFY(!Window().OnSaveDatabase());
        }
        QString pushRefusal;
        try {
            PushAsAnotherDesk(TestServer(), "Sumy desk", theDatabase);
        } catch (const std::exception& refusal) {
            pushRefusal = QString::fromUtf8(refusal.what());
        }
        QVERIFY(!pushRefusal.isEmpty());
        QCOMPARE(error.text, QStringLiteral("Failed to save database\n\n") + pushRefusal);
        QVERIFY(Window().IsModified());
        QCOMPARE(Pulled(TestServer(), "Sumy desk").revision, 1);
    }

    // A role with a password and none in the usual places: the window asks,
    // masked, and the password serves the Save that follows too.
    void aPasswordIsAskedForOnce()
    {
        // A cluster of its own, where the desk's role owns what it pushed.
        const PostgresServer server;
        const QString desk = ConnInfo(server, PostgresServer::kPasswordUser);
        {
            PostgresConnection connection(desk,
                                          ServerLogin{desk, QString::fromLatin1(PostgresServer::kPassword)}.Options());
            PushInventory(connection, "Desk's own", TwoCars());
        }
        const auto typePassword = ModalAnswerer::Drive<QInputDialog>([](QInputDialog& prompt) {
            QVERIFY(QTest::qWaitForWindowActive(&prompt));
            auto* field = Child<QLineEdit>(prompt, "");
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            Type(field, QString::fromLatin1(PostgresServer::kPassword));
            PressKeyIn(field, Qt::Key_Return);
        });
        {
            const ModalAnswerer answers({typePassword});
            QVERIFY(Window().OpenFromServer({desk, {}}, "Desk's own"));
        }
        QCOMPARE(Window().windowTitle(), QStringLiteral("Desk's own — server localhost (revision 1) - Ostrivan"));
        AddCarThroughWindow(Window(), "Lada", "Niva", "1990", "DESK 1");
        QVERIFY(Window().OnSaveDatabase());
        QCOMPARE(Pulled(server, "Desk's own").revision, 2);
    }

    // Cancel during a long load: the window keeps what it had.
    void cancelStopsALoad()
    {
        PushAsAnotherDesk(TestServer(), "Busy desk", TwoCars());
        PostgresConnection holder(ConnInfo(TestServer()));
        holder.Execute("BEGIN");
        holder.Execute("LOCK TABLE ostrivan.inventories IN ACCESS EXCLUSIVE MODE");
        {
            const ModalAnswerer answers({ModalAnswerer::Drive<QProgressDialog>([](QProgressDialog& progress) {
                QVERIFY2(progress.labelText().contains(QStringLiteral("Busy desk")), qPrintable(progress.labelText()));
                Child<QPushButton>(progress, "")->click();
            })});
            QVERIFY(!Window().OpenFromServer({ConnInfo(TestServer()), {}}, "Busy desk"));
        }
        holder.Execute("ROLLBACK");
        QCOMPARE(Window().windowTitle(), QStringLiteral("Untitled - Ostrivan"));
        QVERIFY(theDatabase.cars.empty());
    }
};

QTEST_MAIN(ServerWindowTest)
#include "ServerWindowTest.moc"
