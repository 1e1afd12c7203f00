#include "tests/support/QtScratchFolder.h"
#include "tests/tool/ToolTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {
// A German environment, its locale built into `folder` (the machine need
// not have generated it); empty when the C library's tools cannot build it.
QProcessEnvironment GermanEnvironment(const QtScratchFolder& folder)
{
    QProcess localedef;
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.Path("de_DE.UTF-8")});
    if (!localedef.waitForFinished() || localedef.exitStatus() != QProcess::NormalExit || localedef.exitCode() != 0)
        return {};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LOCPATH", folder.Folder());
    for (const char* name : {"LANG", "LC_ALL"}) environment.insert(name, "de_DE.UTF-8");
    environment.insert("LANGUAGE", "de");
    return environment;
}

QByteArray ErrorOfListing(const QProcessEnvironment& environment, const QString& path)
{
    QProcess ls;
    ls.setProcessEnvironment(environment);
    ls.start("ls", {path});
    ls.waitForFinished();
    return ls.readAllStandardError();
}
}  // namespace

// Under a German locale the system words a missing file in German; the
// tool's message around it is English, and so is the system's part of it.
TEST(SystemMessages, StayEnglishUnderAnotherLanguage)
{
    QtScratchFolder folder;
    const QProcessEnvironment german = GermanEnvironment(folder);
    if (german.isEmpty()) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 (Debian's locales package)";
    const QString missing = folder.Path("missing.dat");
    if (!ErrorOfListing(german, missing).contains("Datei oder Verzeichnis nicht gefunden"))
        GTEST_SKIP() << "the C library's German messages are not installed (Debian's locales package)";

    const ToolRun run = RunToolProcess({"show", missing}, [&](QProcess& tool) { tool.setProcessEnvironment(german); });
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("cannot open: No such file or directory")) << run.err.toStdString();
}
