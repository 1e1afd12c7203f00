/*
 * Throws a ToolError carrying the usage status, so control never returns to the caller.
 */
#include "tool/UsageError.h"

#include "tool/ToolError.h"

void UsageError(const QString& reason)
{
    throw ToolError{QStringLiteral("%1 (see ostrivan-dat --help)").arg(reason), ExitCode::Usage};
}
