#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "tests/support/FileNodes.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QPushButton>
#include <QTest>

#include <memory>

// Open and Save leave FIFOs, devices and folders alone.
class NonRegularFilesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;

private slots:
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
    }

    void openRefusesWhatIsNotARegularFileAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("FIFO without a writer") << static_cast<int>(NodeKind::Fifo);
        QTest::newRow("copy of /dev/zero") << static_cast<int>(NodeKind::CharDevice);
        QTest::newRow("folder") << static_cast<int>(NodeKind::Folder);
    }

    // The inventory, the path and the caption stay; the message says why.
    void openRefusesWhatIsNotARegularFileAtOnce()
    {
        QFETCH(int, kind);
        const QString node = folder_->Path("node.dat");
        const std::string why = MakeNode(node.toStdString(), static_cast<NodeKind>(kind));
        if (!why.empty()) QSKIP(why.c_str());
        Database db;
        AddTestCar(db, u"Volvo", u"240", 1988, u"V 240");
        SaveDatabaseFile(folder_->Path("cars.dat"), db);
        MainDialog window;
        QVERIFY(window.OpenDatabaseFile(folder_->Path("cars.dat")));

        SeenMessageBox seen;
        ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &seen)});
        // An open that blocked would hang here; ctest's timeout ends it.
        QVERIFY(!window.OpenDatabaseFile(node));
        QCOMPARE(seen.caption, QStringLiteral("Error"));
        QCOMPARE(seen.text, "Failed to load database\n\n\u201c" + node + "\u201d is not a regular file.");
        QCOMPARE(theDatabase.cars.size(), size_t(1));
        QCOMPARE(CurrentPath(window), folder_->Path("cars.dat"));
        QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));
    }

    // Save As may name a FIFO or a device, and the user may say Yes to
    // overwriting it: the save still refuses, and the node stays what it is.
    void saveNeverReplacesWhatIsNotARegularFile()
    {
        const QString node = folder_->Path("node.dat");
        QVERIFY(MakeNode(node.toStdString(), NodeKind::Fifo).empty());
        MainDialog window;
        AddTestCar(theDatabase, u"Saab", u"900", 1985, u"S 900");
        SeenMessageBox seen;
        ModalAnswerer answers({ModalAnswerer::ChooseFile(node), ModalAnswerer::Press(QMessageBox::Yes),
                               ModalAnswerer::Press(QMessageBox::Ok, &seen)});
        QTest::mouseClick(SaveAsButton(window), Qt::LeftButton);
        QCOMPARE(seen.text, "Failed to save database\n\n\u201c" + node + "\u201d is not a regular file.");
        QCOMPARE(NodeType(node.toStdString()), mode_t(S_IFIFO));
        QCOMPARE(theDatabase.cars.size(), size_t(1));
    }
};

QTEST_MAIN(NonRegularFilesTest)
#include "NonRegularFilesTest.moc"
