#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "file/InventoryLock.h"
#include "file/LockWait.h"
#include "file/SystemPaths.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/LockWaitWindow.h"
#include "ui/MainDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSysInfo>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Counts the paint events of a widget and the ticks of a timer that asks
// it to repaint: what the main window does while a save waits.
class Liveliness : public QObject {
public:
    explicit Liveliness(QWidget* watched) : watched_(watched)
    {
        watched_->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks;
            watched_->update();
        });
        timer_.start(10);
    }
    int ticks = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched_ && event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    QWidget* watched_;
    QTimer timer_;
};

// How the lock file names the test itself, which holds the lock (on
// Windows, QLockFile names the host by the computer's name, in capitals).
QString ThisProgram()
{
#ifdef Q_OS_WIN
    const QString host = qEnvironmentVariable("COMPUTERNAME");
#else
    const QString host = QSysInfo::machineHostName();
#endif
    return QStringLiteral("%1 (process %2 on %3)")
        .arg(QCoreApplication::applicationName())
        .arg(QCoreApplication::applicationPid())
        .arg(host);
}

QAbstractButton* CancelButton(QWidget& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text().remove(u'&') == QStringLiteral("Cancel")) return button;
    return nullptr;
}

}  // namespace

// Save while another program holds the inventory's lock: after half a
// second a small window says who is waited for, the main window goes on
// painting, and the save goes on by itself when the lock is let go; Cancel
// or a wait that runs out leave the inventory unsaved and the file as it was.
class LockWaitWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;
    QString path_;
    QByteArray old_;

    // What Save writes: the old inventory with one car more.
    QByteArray NewContents()
    {
        Database db;
        AddTestCar(db, u"Volvo", u"240", 1988, u"V 240");
        AddTestCar(db, u"Saab", u"900", 1985, u"S 900");
        return StoredContents(db);
    }

    bool ShowsUnsaved() const { return window_->windowTitle().startsWith(QStringLiteral("cars.dat*")); }

    // Clicks Save, answering the wait window with `onWait` once it shows
    // (and then any further modal windows with `after`); returns the wait
    // window's label and how long after the click it came.
    struct SeenWait {
        QString caption;
        QString label;
        qint64 shownAfterMs = -1;
        int ticksWhileShown = 0;
        int paintsWhileShown = 0;
    };
    SeenWait SaveWhileLocked(const std::function<void(QProgressDialog&)>& onWait,
                             std::vector<ModalAnswerer::Step> after = {})
    {
        SeenWait seen;
        QElapsedTimer clock;
        Liveliness live(CarList(*window_)->viewport());
        std::vector<ModalAnswerer::Step> steps{ModalAnswerer::Drive<QProgressDialog>([&](QProgressDialog& wait) {
            seen.shownAfterMs = clock.elapsed();
            seen.caption = wait.windowTitle();
            seen.label = wait.labelText();
            const int ticks = live.ticks;
            const int paints = live.paints;
            // The wait goes on for a while with the window shown; then the
            // step's answer, from a timer that runs inside the wait.
            QTimer::singleShot(300ms, &wait, [&, ticks, paints, waitWindow = &wait] {
                seen.ticksWhileShown = live.ticks - ticks;
                seen.paintsWhileShown = live.paints - paints;
                onWait(*waitWindow);
            });
        })};
        steps.insert(steps.end(), after.begin(), after.end());
        ModalAnswerer answers(std::move(steps));
        clock.start();
        QTest::mouseClick(SaveButton(*window_), Qt::LeftButton);
        return seen;
    }

    void CheckTheWaitWasShown(const SeenWait& seen)
    {
        QCOMPARE(seen.caption, QStringLiteral("cars.dat - Ostrivan"));
        QCOMPARE(seen.label,
                 QStringLiteral("Waiting for %1 to finish with \u201ccars.dat\u201d\u2026").arg(ThisProgram()));
        QVERIFY2(seen.shownAfterMs >= 500, qPrintable(QString::number(seen.shownAfterMs)));
        QVERIFY(seen.ticksWhileShown > 0);
        QVERIFY(seen.paintsWhileShown > 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

private slots:
    void initTestCase() { SetLockWaitHandler(ShowLockWait); }
    void cleanupTestCase() { SetLockWaitHandler({}); }

    // cars.dat of one car, open in the window with a second car added.
    void init()
    {
        InventoryLock::SetPatience(InventoryLock::kPatience);
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"V 240");
        path_ = folder_->WriteInventory("cars.dat", theDatabase);
        old_ = Contents(path_);
        window_ = ShowMainWindow();
        QVERIFY(window_->OpenDatabaseFile(path_));
        AddTestCar(theDatabase, u"Saab", u"900", 1985, u"S 900");
        SetModified(*window_, true);
        QVERIFY(ShowsUnsaved());
    }
    void cleanup() { window_.reset(); }

    void saveGoesOnWhenTheLockIsLetGo()
    {
        QLockFile other(InventoryLock::LockFilePath(path_));
        QVERIFY(other.tryLock());
        const SeenWait seen = SaveWhileLocked([&](QProgressDialog&) { other.unlock(); });
        CheckTheWaitWasShown(seen);
        QCOMPARE(Contents(path_), NewContents());
        QVERIFY(!ShowsUnsaved());
    }

    void cancelLeavesTheInventoryUnsaved()
    {
        QLockFile other(InventoryLock::LockFilePath(path_));
        QVERIFY(other.tryLock());
        const SeenWait seen = SaveWhileLocked([](QProgressDialog& wait) {
            QAbstractButton* cancel = CancelButton(wait);
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        CheckTheWaitWasShown(seen);
        QCOMPARE(Contents(path_), old_);
        QVERIFY(ShowsUnsaved());
        QCOMPARE(theDatabase.cars.size(), size_t(2));

        other.unlock();  // nothing of the cancelled save is left to get in the way
        QTest::mouseClick(SaveButton(*window_), Qt::LeftButton);
        QCOMPARE(Contents(path_), NewContents());
    }

    // A lock still held when the patience runs out: the message names the
    // holder that really holds it.
    void aWaitThatRunsOutNamesTheHolder()
    {
        InventoryLock::SetPatience(1500ms);
        QLockFile other(InventoryLock::LockFilePath(path_));
        QVERIFY(other.tryLock());
        SeenMessageBox failure;
        const SeenWait seen =
            SaveWhileLocked([](QProgressDialog&) {}, {ModalAnswerer::Press(QMessageBox::Ok, &failure)});
        CheckTheWaitWasShown(seen);
        QCOMPARE(failure.text,
                 QStringLiteral("Failed to save database\n\n\u201c%1\u201d is in use: %2 has held its lock "
                                "\u201c%3\u201d for longer than 1.5 seconds.")
                     .arg(ShownPath(path_), ThisProgram(), ShownPath(InventoryLock::LockFilePath(path_))));
        QCOMPARE(Contents(path_), old_);
        QVERIFY(ShowsUnsaved());
    }

    // A lock file left behind that no one holds, even one naming a live
    // process of this machine, is no reason to wait: Save shows nothing.
    void aLeftoverLockFileIsNoWait()
    {
        InventoryLock::SetPatience(1500ms);
        folder_->Write(".cars.dat.lock", "1\nostrivan-dat\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        ModalAnswerer none;
        QTest::mouseClick(SaveButton(*window_), Qt::LeftButton);
        QCOMPARE(Contents(path_), NewContents());
        QVERIFY(!ShowsUnsaved());
    }

    // A file's name is no markup: "<u>x.dat" reads as it is, not underlined.
    void namesTheFileAsWritten()
    {
        LockWaitState state{QStringLiteral("/tmp/<u>x.dat"), QStringLiteral("ostrivan-dat (process 12 on host)"),
                            std::chrono::seconds(1)};
        QVERIFY(ShowLockWait(state));
        auto* window = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(window);
        const auto* label = window->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(
            label->text(),
            QStringLiteral("Waiting for ostrivan-dat (process 12 on host) to finish with \u201c<u>x.dat\u201d\u2026"));
        state.over = true;
        QVERIFY(ShowLockWait(state));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(LockWaitWindowTest)
#include "LockWaitWindowTest.moc"
