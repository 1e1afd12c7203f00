#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>

#include "ui/LockWaitWindow.h"

// The window that shows a wait for another program's lock.
class LockWaitWindowTest : public QObject {
    Q_OBJECT
private slots:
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
