#pragma once

#include <QIODevice>
#include <QString>

// A standard stream the tool was started without: every write fails with
// the system's reason.
class ClosedStream : public QIODevice {
public:
    explicit ClosedStream(QString reason) : reason_(std::move(reason))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        setErrorString(reason_);
        return -1;
    }

private:
    QString reason_;
};
