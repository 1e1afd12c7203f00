#pragma once

#include <QIODevice>

#include <memory>

// The process's standard output or error (`fd` 1 or 2) as an unbuffered
// device for writing. One the tool was started without (closed) gives a
// device whose every write fails as the system says, "Bad file
// descriptor"; its number is kept taken, so that no file the tool opens
// gets it and receives what was meant for the stream.
std::unique_ptr<QIODevice> OpenStandardStream(int fd);
