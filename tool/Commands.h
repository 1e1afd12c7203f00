#pragma once

#include <QIODevice>
#include <QStringList>

// Runs ostrivan-dat: `arguments` as the process gets them (the program name
// first), results to `out`, each error as one line to `err`. Returns the
// exit status (see ExitCode).
int RunOstrivanDat(const QStringList& arguments, QIODevice& out, QIODevice& err);
