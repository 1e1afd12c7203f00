#pragma once

#include <QIODevice>
#include <QStringList>

#include <memory>

// The process's standard output or error (`fd` 1 or 2) as an unbuffered
// device for writing: bytes as they are, but for a console, which is given
// the text in its own characters. One the tool was started without (closed)
// gives a device whose every write fails as the system says, "Bad file
// descriptor"; its number is kept taken, so that no file the tool opens
// gets it and receives what was meant for the stream.
std::unique_ptr<QIODevice> OpenStandardStream(int fd);

// Standard input from here on read as the bytes it holds: no line end and
// no ^Z turned into anything else.
void UseStandardInputAsBytes();

// Whether the device is a terminal (a console) a person reads.
bool IsTerminal(QIODevice& device);
