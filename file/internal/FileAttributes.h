#pragma once

#include <sys/stat.h>

class AttributeRules;

// Gives the file open as `fd` the owner, group, extended attributes (the
// ACL among them, but those `rules` skip) and mode of the file open as
// `original`, whose status is `old`. Returns whether all of them could be given: the system does not
// let every user set every one.
bool ReproduceIdentity(const struct stat& old, int original, int fd, const AttributeRules& rules);
