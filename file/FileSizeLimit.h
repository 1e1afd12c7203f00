#pragma once

// Makes a write past the file size limit (ulimit -f) fail with "File too
// large", reported like any failed write, instead of the signal SIGXFSZ
// ending the process unheard with the work lost. Called once at start.
void FailWritesPastTheFileSizeLimit();
