#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What a writer puts in the lock file it holds, one a line, the way
// QLockFile's name their holder: its process, program and host.
QByteArray LockDetails();

// A line of a lock file as a message may show it: short, with whatever
// another program could have put there escaped as in a file name.
QString ShownDetail(const QByteArray& line);

// The holder that the `details` of a lock file name, as "ostrivan-dat
// (process 12 on host)"; empty when they name none: no process, or one of
// this host that `running` says is gone (details an earlier holder left).
QString HolderNamedIn(const QByteArray& details, const std::function<bool(qint64 pid)>& running);
