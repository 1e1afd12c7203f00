/*
 * Runs a table of throwing functions through RunReportingFailure() and compares the whole text of
 * the message box that each brings up. A case throws one error type with known arguments and
 * states the sentence that must follow the headline and an empty line. No window is involved: the
 * parent passed is null.
 */
#include "data/ArchiveError.h"
#include "data/ByteDevice.h"
#include "exchange/CsvReader.h"
#include "exchange/FormatError.h"
#include "exchange/OutputBuffer.h"
#include "exchange/PostgresError.h"
#include "file/DatabaseFile.h"
#include "file/FileAccessError.h"
#include "tests/support/ModalAnswerer.h"
#include "tool/ToolError.h"
#include "ui/platform/FailureReport.h"

#include <QTest>

#include <functional>

// Whatever error of the program's reaches the window, the box gives the
// sentence the error carries, never a word of its own in its place; texts
// that are no ASCII arrive as they were written.
class FailureReportTest : public QObject {
    Q_OBJECT
private slots:
    void eachErrorShowsItsOwnSentence()
    {
        // `type` only labels a failed check. std::function lets lambdas, each of its own type,
        // share one array.
        struct Case {
            const char* type;
            std::function<void()> fail;
            QString reason;
        };
        const Case cases[] = {
            {"FileAccessError",
             [] {
                 // The first letter lies outside both ASCII and Latin-1, so a detour through
                 // either would lose it and the comparison would fail.
                 throw FileAccessError(QStringLiteral("\u0160koda.dat"), FileAccessError::Step::Open,
                                       QStringLiteral("gone"));
             },
             QStringLiteral("\u201c\u0160koda.dat\u201d cannot be opened: gone.")},
            {"FileChangedError", [] { throw FileChangedError(QStringLiteral("cars.dat")); },
             QStringLiteral("\u201ccars.dat\u201d was changed by another program.")},
            {"ArchiveError", [] { throw ArchiveError(ArchiveCause::EndOfFile, "the brand counter", 3); },
             QStringLiteral("The file ends inside the brand counter at byte 3.")},
            {"DeviceFailure", [] { throw DeviceFailure("No space left on device"); },
             QStringLiteral("No space left on device")},
            {"FormatError", [] { throw FormatError(QStringLiteral("$.brands[0].name: must be a text, not \u0160")); },
             QStringLiteral("$.brands[0].name: must be a text, not \u0160")},
            {"WriteError", [] { throw WriteError(QStringLiteral("\u0160koda.json: cannot write: disk full")); },
             QStringLiteral("\u0160koda.json: cannot write: disk full")},
            {"CsvError", [] { throw CsvError(7, QStringLiteral("text follows the closing quote of a field")); },
             QStringLiteral("line 7: text follows the closing quote of a field")},
            {"PostgresError",
             [] { throw PostgresError(QStringLiteral("host=db: cannot connect: \u00e9chec"), "08001"); },
             QStringLiteral("host=db: cannot connect: \u00e9chec")},
            {"ToolError", [] { throw ToolError(QStringLiteral("cars.dat: in use: ostrivan-dat"), ExitCode::Usage); },
             QStringLiteral("cars.dat: in use: ostrivan-dat")},
        };
        for (const Case& c : cases) {
            // A new box for each case, so none can pass on the text of the one before.
            SeenMessageBox box;
            bool completed = true;
            {
                ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &box)});
                // The call must catch the error, show it and return false. It blocks until OK is
                // pressed, so the answerer has to exist beforehand.
                completed = RunReportingFailure(nullptr, QStringLiteral("Failed to save database"), c.fail);
            }
            QVERIFY2(!completed, c.type);
            QCOMPARE(box.caption, QStringLiteral("Error"));
            // The message names the error type, since the loop gives no data row that would tell
            // which case failed.
            QVERIFY2(box.text == QStringLiteral("Failed to save database\n\n") + c.reason,
                     qPrintable(QStringLiteral("%1 showed: %2").arg(QLatin1String(c.type), box.text)));
        }
    }
};

QTEST_MAIN(FailureReportTest)
#include "FailureReportTest.moc"
