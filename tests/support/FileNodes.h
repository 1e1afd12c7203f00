#pragma once

// Files that are no regular files, made in a test's folder, and what a test
// needs to know about the user it runs as. POSIX only.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

enum class NodeKind { Fifo, CharDevice, Folder, Socket };

inline const char* NodeName(NodeKind kind)
{
    switch (kind) {
        case NodeKind::Fifo:
            return "FIFO";
        case NodeKind::CharDevice:
            return "character device";
        case NodeKind::Folder:
            return "folder";
        case NodeKind::Socket:
            return "socket";
    }
    return "?";
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Makes a node of `kind` at `path`. Returns an empty string, or why it
// cannot be made here: a device needs root. The device is a copy of
// /dev/zero, which reads as endless zero bytes and swallows writes.
inline std::string MakeNode(const std::string& path, NodeKind kind)
{
    int result = 0;
    switch (kind) {
        case NodeKind::Fifo:
            result = ::mkfifo(path.c_str(), 0666);
            break;
        case NodeKind::CharDevice:
            if (!RunningAsRoot()) return "making a device needs root";
            result = ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5));
            break;
        case NodeKind::Folder:
            result = ::mkdir(path.c_str(), 0777);
            break;
        case NodeKind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= sizeof address.sun_path) return "the path is too long for a socket";
            std::strcpy(address.sun_path, path.c_str());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            result = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            ::close(fd);  // the socket file stays
            break;
        }
    }
    return result == 0 ? std::string() : std::string("cannot make it: ") + std::strerror(errno);
}

// The kind of node at `path`, as lstat sees it: S_IFIFO, S_IFREG, ...
inline mode_t NodeType(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}
