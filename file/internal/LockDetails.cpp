/*
 * Builds the three-line text that names a lock's holder, and turns such text back into a phrase
 * for messages.
 */
#include "file/internal/LockDetails.h"

#include "file/SystemPaths.h"

#include <QCoreApplication>
#include <QList>
#include <QSysInfo>

QByteArray LockDetails()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Cutting to 80 characters before escaping means no escape is split.
QString ShownDetail(const QByteArray& line) { return ShownWithEscapes(FromSystemPath(line).left(80)); }

QString HolderNamedIn(const QByteArray& details, const std::function<bool(qint64 pid)>& running)
{
    const QList<QByteArray> lines = details.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    // An empty file gives one empty line, which is no number, so it names nobody.
    if (lines.size() < 3 || !isNumber || pid <= 0) return {};
    // Host names know no case; Windows' own are in capitals.
    if (QString::fromUtf8(lines[2]).compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0 && !running(pid))
        return {};
    // A holder on another host gets here without asking `running`, which knows this host's
    // processes only.
    const QString application = ShownDetail(lines[1]);
    return QStringLiteral("%1 (process %2 on %3)")
        .arg(application.isEmpty() ? QStringLiteral("a program") : application)
        .arg(pid)
        .arg(ShownDetail(lines[2]));
}
