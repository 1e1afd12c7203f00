#include "data/Archive.h"
#include "file/DatabaseFile.h"
#include "file/QtByteDevice.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/ThrownArchiveError.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr qint64 kBlock = 256 * 1024;  // what the device asks the system for at a time

// Bytes that differ from their neighbours, so that a byte out of place shows.
QByteArray Pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// A disk with a bad spot: reads come from `bytes` until they reach
// `failAt`, then fail as the system fails them.
class BadSpotDisk : public QIODevice {
public:
    BadSpotDisk(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at >= failAt_) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min({maxSize, failAt_ - at, bytes_.size() - at});
        std::memcpy(data, bytes_.constData() + at, static_cast<size_t>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

// Odd sizes, small and larger than a block, so that reads end on every
// side of a block's border.
constexpr size_t kReadSizes[] = {1, 4095, 7, 262143, 3, 300000, 4096, 65537};

struct Stretch {
    const char* name;
    qint64 size;
    qint64 start;  // where the device stands when it is handed over
};

void PrintTo(const Stretch& stretch, std::ostream* out) { *out << stretch.name; }

class QtByteDeviceRead : public ::testing::TestWithParam<Stretch> {};

TEST_P(QtByteDeviceRead, HandsOutEveryByteInOrderAndCountsWhatIsLeft)
{
    const Stretch stretch = GetParam();
    QByteArray source = Pattern(stretch.size);
    QBuffer buffer(&source);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(buffer.seek(stretch.start));

    QByteArray got;
    {
        QtByteDevice device(buffer);
        EXPECT_EQ(device.BytesLeft(), static_cast<uint64_t>(stretch.size - stretch.start));
        std::vector<char> into(300000);
        for (size_t i = 0;; ++i) {
            // Every few reads, the rest of a block borrowed as an archive
            // borrows it.
            if (i % 4 == 3) {
                const std::optional<std::span<const uint8_t>> lent = device.LendNext();
                ASSERT_TRUE(lent);
                if (lent->empty()) break;
                got.append(reinterpret_cast<const char*>(lent->data()), static_cast<qsizetype>(lent->size()));
            } else {
                const size_t asked = kReadSizes[i % std::size(kReadSizes)];
                const size_t read = device.Read(into.data(), asked);
                ASSERT_LE(read, asked);
                if (read == 0) break;
                got.append(into.data(), static_cast<qsizetype>(read));
            }
            ASSERT_EQ(device.BytesLeft(), static_cast<uint64_t>(stretch.size - stretch.start - got.size()))
                << "after " << got.size() << " bytes";
        }
        EXPECT_EQ(device.Read(into.data(), 1), 0u);
        EXPECT_EQ(device.LendNext()->size(), 0u);
        EXPECT_EQ(device.BytesLeft(), 0u);
    }
    EXPECT_TRUE(got == source.mid(stretch.start)) << "got " << got.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Stretches, QtByteDeviceRead,
                         ::testing::Values(Stretch{"SmallFile", 70000, 0}, Stretch{"LargeFile", 9 * kBlock + 12345, 0},
                                           Stretch{"LargeFileEnteredHalfWay", 9 * kBlock + 1, 2 * kBlock + 99}),
                         [](const auto& info) { return info.param.name; });

// The failure surfaces where the bytes the disk could give run out, in the
// disk's own words, however far ahead the device had read.
TEST(QtByteDevice, ABadSpotFailsWhereItIsInTheDisksWords)
{
    for (const qint64 size : {qint64{100000}, 12 * kBlock}) {
        for (const qint64 failAt : {size / 2, 5 * kBlock, 5 * kBlock + 777}) {
            if (failAt >= size) continue;
            SCOPED_TRACE(testing::Message() << "size " << size << ", bad at " << failAt);
            BadSpotDisk disk(Pattern(size), failAt);
            QtByteDevice device(disk);
            Archive archive(device, Archive::Direction::Load);
            QByteArray got;
            const ThrownArchiveError thrown = ArchiveErrorThrownBy([&] {
                std::vector<char> into(5000);
                for (size_t i = 0;; ++i) {
                    const size_t read = archive.Read(into.data(), 1 + i % into.size());
                    if (read == 0) break;
                    got.append(into.data(), static_cast<qsizetype>(read));
                }
            });
            EXPECT_EQ(thrown.cause, ArchiveCause::DeviceError);
            EXPECT_EQ(thrown.offset, static_cast<uint64_t>(failAt));
            EXPECT_NE(thrown.message.find("could not be read (Input/output error)"), std::string::npos)
                << thrown.message;
            // The read the failure cut short hands out nothing.
            EXPECT_TRUE(Pattern(failAt).startsWith(got));
        }
    }
}

// A damaged file read far ahead of the parser: the load fails there, the
// reader stops, and the file is the caller's again.
TEST(QtByteDevice, ALoadThatFailsHalfWayLeavesTheFileToItsHolder)
{
    const QtScratchFolder folder;
    Database db;
    GenerateInventory(db, 200000);
    const QString path = folder.WriteInventory(QStringLiteral("cars.dat"), db);
    QByteArray bytes = folder.Read(QStringLiteral("cars.dat"));
    ASSERT_GT(bytes.size(), 16 * kBlock);
    // From here on every length claims far more than the file holds.
    const qint64 damageAt = 4 * kBlock;
    bytes.replace(damageAt, bytes.size() - damageAt, QByteArray(bytes.size() - damageAt, '\xFF'));
    folder.Write(QStringLiteral("cars.dat"), bytes);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const ThrownArchiveError thrown = ArchiveErrorThrownBy([&] {
        QtByteDevice device(file);
        LoadDatabase(device);
    });
    ASSERT_TRUE(thrown) << "the damaged file loaded";
    EXPECT_GE(thrown.offset, static_cast<uint64_t>(damageAt - 64)) << thrown.message;
    EXPECT_LE(thrown.offset, static_cast<uint64_t>(damageAt + 64)) << thrown.message;

    ASSERT_TRUE(file.seek(0));
    EXPECT_TRUE(file.read(64) == bytes.left(64));
}

}  // namespace
