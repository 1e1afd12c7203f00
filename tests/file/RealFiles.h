#pragma once

// What the file layer's tests do to real files: write and read them, look
// at them as the system sees them, and act as another user. POSIX only.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kNobody = 65534;
constexpr gid_t kStaff = 50;  // a group nobody is not in

inline std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

inline struct stat StatusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(Local(path).c_str(), &status), 0) << path.toStdString();
    return status;
}

// Runs `work` in a child process that runs as the user and group `user`,
// with no other groups. Returns what went wrong (what `work` threw), or "".
inline std::string AsUser(uid_t user, const std::function<void()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string failure;
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
            failure = "cannot become that user";
        } else {
            try {
                work();
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        (void)!::write(channel[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, got);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return failure;
}
