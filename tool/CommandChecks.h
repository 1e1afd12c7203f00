#pragma once

#include "tool/CommandLine.h"
#include "tool/ParsedOptions.h"

#include <QIODevice>

// The checks each command makes of its options beyond taking them, in the
// order its usage errors are reported: the values read into `invocation`,
// or a usage error naming the first that is wrong.

// -f, -d, and -o not the inventory itself.
void ValidateExport(const ParsedOptions& options, Invocation& invocation);

// --from (else the ending of the name), -o or --into, --strict and -d as the
// format allows, and -o not the input itself.
void ValidateImport(const ParsedOptions& options, Invocation& invocation);

// --to, --as and --if-revision.
void ValidatePush(const ParsedOptions& options, Invocation& invocation);

// -o, --as and --revision.
void ValidatePull(const ParsedOptions& options, Invocation& invocation);

// --as.
void ValidateHistory(const ParsedOptions& options, Invocation& invocation);

// --as and --if-revision.
void ValidateDrop(const ParsedOptions& options, Invocation& invocation);

// Standard output (`out`) not a file the command reads: what it writes
// there would be appended to or overwrite that file.
void RefuseToWriteIntoAnInput(const Invocation& invocation, QIODevice& out);
