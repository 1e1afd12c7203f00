#pragma once

#include <QString>

// The file that a save of `path` writes, a load reads and its lock guards,
// as an absolute path: symbolic links are followed to the end of their
// chain, a relative one from the folder it is in, also to a target that
// does not exist yet, wherever in the path they are; the result holds none.
//
// A link in a sticky folder that everyone may write (such as /tmp) is
// followed only where the kernel's protected_symlinks rule would follow it:
// when the user saving or the folder's owner made it. Another user's link
// there must not steer a write, so it throws FileAccessError UntrustedLink;
// a chain that never ends throws Open with the system's reason.
QString RealFilePath(const QString& path);
