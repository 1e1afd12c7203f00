#pragma once

#include "tool/CommandLine.h"
#include "tool/ToolError.h"

#include <QIODevice>

// What each command does once its command line is read: results to `out`,
// warnings and reports to `err`; a failure that ends it is a ToolError.
// Returns the exit status it ends with.

ExitCode RunShow(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunCheck(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunExport(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunImport(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunPush(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunPull(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunInventories(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunHistory(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunDrop(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunHelp(const Invocation& invocation, QIODevice& out, QIODevice& err);
ExitCode RunVersion(const Invocation& invocation, QIODevice& out, QIODevice& err);
