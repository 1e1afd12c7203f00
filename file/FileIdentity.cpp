#include "file/FileIdentity.h"

bool ChangedSince(const QString& path, const std::optional<FileIdentity>& known)
{
    if (!known) return false;
    const std::optional<FileIdentity> now = IdentityOfFile(path);
    return now && *now != *known;
}
