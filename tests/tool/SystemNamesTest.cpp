#include "file/SystemPaths.h"
#include "tests/support/ScratchFolder.h"

#include <QFile>

#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// File names that are no UTF-8, given to the tool as the bytes they are
// (QProcess would recode its arguments, so the run is exec'd by hand).
namespace {

struct ByteRun {
    // Stays -1 if the pipe cannot be made or the child dies from a signal; a failed exec gives
    // 127.
    int status = -1;
    std::string err;
};

ByteRun RunWithBytes(const std::vector<std::string>& arguments)
{
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(channel[1], 2);
        ::close(channel[0]);
        // execv wants non-const pointers but does not write through them. They point into
        // `arguments`, which outlives the call.
        std::vector<char*> argv{const_cast<char*>(OSTRIVAN_DAT_PATH)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(OSTRIVAN_DAT_PATH, argv.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    ByteRun run;
    char buffer[512];
    // Reading to the end comes before waitpid, since a child blocked on a full pipe would never
    // exit. The end arrives only because the parent has closed its own writing side.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::set<std::string> Names(const ScratchFolder& dir)
{
    std::set<std::string> names;
    DIR* entries = ::opendir(dir.folder().c_str());
    while (const dirent* entry = ::readdir(entries))
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
    ::closedir(entries);
    return names;
}

TEST(SystemNames, NamesThatAreNoUtf8AreUsedByteForByte)
{
    ScratchFolder dir;
    const std::string csv = dir.File("rows.csv");
    QFile rows(QString::fromStdString(csv));
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    rows.write("Brand,Model,Door count,Year,Plate no.\r\nVolvo,240,4,1990,A-1\r\n");
    rows.close();
    // The name the replacement character would give it, there already.
    const std::string lookalike = dir.File("out\xEF\xBF\xBD.dat");
    QFile(QString::fromStdString(lookalike)).open(QIODevice::WriteOnly);

    const std::string out = dir.File("out\xFF.dat");
    const ByteRun import = RunWithBytes({"import", csv, "-o", out});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out\xEF\xBF\xBD.dat", "out\xFF.dat", "rows.csv"}));
    EXPECT_EQ(QFile(QString::fromStdString(lookalike)).size(), 0) << "the look-alike was written";
    EXPECT_EQ(RunWithBytes({"check", out}).status, 0);

    const std::string missing = dir.File("gone\xFE\xC3.dat");
    const ByteRun check = RunWithBytes({"check", missing});
    EXPECT_EQ(check.status, 3);
    EXPECT_EQ(check.err,
              "ostrivan-dat: " + dir.File("gone\\xfe\\xc3.dat") + ": cannot open: No such file or directory\n");
}

// Every byte string comes back as it was; valid UTF-8 reads as its text.
TEST(SystemNames, BytesSurviveTheWayThroughText)
{
    const QByteArray cases[] = {"plain.dat",    "\xC5\xBE\xC3\xA1.dat", "\xFF",     "a\xC3",
                                "\xED\xB2\x80", "\xF0\x9F\x9A\x97\xFF", "\xC0\xAF", "\xF4\x90\x80\x80"};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(SystemPath(FromSystemPath(bytes)), bytes);
        if (QString::fromUtf8(bytes).toUtf8() == bytes) {
            EXPECT_EQ(FromSystemPath(bytes), QString::fromUtf8(bytes));
        }
    }
    EXPECT_EQ(ShownWithEscapes(FromSystemPath("out\xFF.dat")), QStringLiteral("out\\xff.dat"));
}

// Nothing of a name reaches the terminal as a control it would act on: C0
// and DEL as the bytes they are, C1 and the bidirectional marks as the
// characters they are; their neighbours stay as they are.
TEST(SystemNames, ControlsAndReorderingMarksAreShownEscaped)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("a\x1b[Kb\r\n\t\a"), QStringLiteral("a\\x1b[Kb\\x0d\\x0a\\x09\\x07")},
        {QString(QChar(u'\0')) + u'\x7f' + u'\x80' + u'\x9b' + u'\xa0',
         QStringLiteral("\\x00\\x7f\\u0080\\u009b\u00a0")},
        {QStringLiteral("\u2029\u202A\u202E\u202F\u2065\u2066\u2069\u206A"),
         QStringLiteral("\u2029\\u202a\\u202e\u202f\u2065\\u2066\\u2069\u206a")},
        {FromSystemPath("\xC2\x9B\x9B\xF0\x9F\x9A\x97"), QStringLiteral("\\u009b\\x9b\U0001F697")},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ShownWithEscapes(text), shown) << text.toStdString();
}

TEST(SystemNames, TerminalEscapesInANameAreNotPrinted)
{
    ScratchFolder dir;
    const std::string name = dir.File("x\x1b]0;TITLE\a\r\x1b[Kall sound.dat");
    const ByteRun check = RunWithBytes({"check", name});
    EXPECT_EQ(check.status, 3);
    EXPECT_EQ(check.err, "ostrivan-dat: " + dir.File("x\\x1b]0;TITLE\\x07\\x0d\\x1b[Kall sound.dat") +
                             ": cannot open: No such file or directory\n");
}

}  // namespace
