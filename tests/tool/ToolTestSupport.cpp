/*
 * Gives the tests two routes to the tool, a direct call of its command function with buffers as
 * streams and a start of the built executable, and returns the same ToolRun from both.
 */
#include "tests/tool/ToolTestSupport.h"

#include "tests/support/SampleInventory.h"
#include "tool/Commands.h"

#include <QBuffer>
#include <QProcess>

#include <gtest/gtest.h>

SampleFolder::SampleFolder()
{
    FillSampleInventory(sample);
    dat = WriteInventory("sample.dat", sample);
}

ToolRun RunTool(const QStringList& arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    ToolRun run;
    run.exitCode = RunOstrivanDat(QStringList{"ostrivan-dat"} + arguments, out, err);
    run.out = out.data();
    run.err = err.data();
    return run;
}

namespace {
ToolRun Finished(QProcess& process)
{
    // An EXPECT, as gtest's ASSERT macros need a function that returns void; after a timeout the
    // run goes on to the exit status check.
    EXPECT_TRUE(process.waitForFinished(60000)) << "ostrivan-dat did not finish";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return ToolRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
}  // namespace

ToolRun RunToolProcess(const QStringList& arguments, const std::function<void(QProcess&)>& prepare)
{
    QProcess process;
    if (prepare) prepare(process);
    process.start(QStringLiteral(OSTRIVAN_DAT_PATH), arguments);
    return Finished(process);
}

ToolRun RunToolProcessWithInput(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(OSTRIVAN_DAT_PATH), arguments);
    process.write(input);
    // Ends the tool's standard input; a tool that reads to the end would otherwise wait until the
    // 60 second limit.
    process.closeWriteChannel();
    return Finished(process);
}
