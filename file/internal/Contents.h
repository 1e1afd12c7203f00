#pragma once

#include <sys/types.h>

// Copies the first `size` bytes of `from` over the start of `to`; throws
// SystemFailure, with EIO when `from` became shorter meanwhile.
void CopyContents(int from, int to, off_t size);

// Makes `fd` the whole of `from`: its contents, then its length, synced.
void CopyWhole(int from, int to);

// Syncs the file open as `fd`; throws SystemFailure.
void Sync(int fd);

// Makes a rename or an unlink in the open folder `folder` durable; throws
// SystemFailure. Some file systems cannot sync a folder at all (EINVAL):
// there the rename has happened all the same, and nothing more can be done.
void SyncFolder(int folder);
