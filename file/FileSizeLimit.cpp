/*
 * Sets the process to ignore SIGXFSZ where the platform defines that signal.
 */
#include "file/FileSizeLimit.h"

#include <csignal>

void FailWritesPastTheFileSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
