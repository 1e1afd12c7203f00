#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Asks for the password of `user` on the terminal the tool was started
// from, as psql does: "Password for user USER: ", the answer typed without
// echo. Asked through /dev/tty, so a pipe on the standard streams changes
// nothing; nullopt when there is no terminal (a script run by cron, a
// service) or its input ends first.
std::optional<QByteArray> AskPasswordOnTerminal(const QString& user);
