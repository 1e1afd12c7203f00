/*
 * Loads and stores a sample inventory with one device fault set at the k-th read or write, raising
 * k until a run finishes before the fault is reached. Each earlier run must throw an archive error
 * whose offset equals the bytes the device delivered. The devices and the archive are built anew
 * for each k, so no state carries over from one attempt to the next.
 */
#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/SameInventory.h"
#include "tests/support/ThrownArchiveError.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Fault = FaultDevice::Fault;

// Enough records that a small archive buffer goes to the device many times,
// in the middle of every kind of field.
Database SampleInventory()
{
    Database db;
    for (int i = 0; i < 12; ++i) {
        // Twelve models share five brands: i = 0, 5 and 10 all go to "Brand A". The model letter
        // differs each time, so no add is a duplicate.
        const Text n = Text(u"Brand ") + char16_t(u'A' + i % 5);
        EXPECT_EQ(db.AddModel(n, u"4", u"Model \U0001F697 " + Text(1, char16_t(u'a' + i))), AddResult::Added);
    }
    for (int i = 0; i < 40; ++i) {
        CarModel* model = db.models[i % db.models.size()].get();
        // Two digits keep the forty plates distinct, from 00 to 39; i = 37 ends in "37".
        const Text plate = u"P\u00C4-" + Text(1, char16_t(u'0' + i / 10)) + Text(1, char16_t(u'0' + i % 10));
        EXPECT_EQ(db.AddCar(model->brand, model, u"1990", plate), AddResult::Added);
    }
    return db;
}

constexpr size_t kSmallBuffer = 32;

// Every record in the lists is whole and linked to a parent that is there
// too: what a failed load may leave behind.
void ExpectLinked(const Database& db)
{
    for (const auto& model : db.models) {
        ASSERT_NE(model->brand, nullptr);
        // Compares addresses without following the parent pointer, so a dangling one is reported,
        // not read.
        EXPECT_TRUE(std::any_of(db.brands.begin(), db.brands.end(), [&](auto& b) { return b.get() == model->brand; }));
    }
    for (const auto& car : db.cars) {
        ASSERT_NE(car->model, nullptr);
        EXPECT_TRUE(std::any_of(db.models.begin(), db.models.end(), [&](auto& m) { return m.get() == car->model; }));
    }
}

TEST(FaultInjection, LoadFailsCleanlyAtEveryRead)
{
    Database sample = SampleInventory();
    const std::vector<uint8_t> bytes = Store(sample);
    for (Fault fault : {Fault::FailRead, Fault::EndRead}) {
        int points = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(k);
            TrickleDevice disk(bytes, 7);
            FaultDevice device(disk, fault, k);
            Archive ar(device, Archive::Direction::Load, kSmallBuffer);
            Database db;
            if (const ThrownArchiveError error = ArchiveErrorThrownBy([&] { db.Serialize(ar); })) {
                // An error without the fault having struck must end the test here: the loop has no
                // bound, and a load that always threw would repeat for ever.
                ASSERT_TRUE(device.struck()) << error.message;
                ++points;
                EXPECT_EQ(error.offset, device.delivered());
                if (fault == Fault::FailRead) {
                    EXPECT_EQ(error.cause, ArchiveCause::DeviceError);
                    EXPECT_EQ(error.message, "The file could not be read (" + std::string(FaultDevice::kReadReason) +
                                                 ") at byte " + std::to_string(device.delivered()) + ".");
                } else {
                    EXPECT_EQ(error.cause, ArchiveCause::EndOfFile);
                }
                // The half-filled inventory is still in scope, so its links can be examined after
                // the throw.
                ExpectLinked(db);
                continue;
            }
            // Past the last read the file needs, the load completes.
            EXPECT_FALSE(device.struck());
            ExpectSameInventory(db, sample);
            break;
        }
        // Guards against a loop that proves nothing: a load completing at k = 1 would leave points
        // at 0.
        EXPECT_GT(points, 50);
    }
}

TEST(FaultInjection, StoreFailsCleanlyAtEveryWrite)
{
    Database sample = SampleInventory();
    const std::vector<uint8_t> bytes = Store(sample);
    int points = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        MemoryDevice disk;
        FaultDevice device(disk, Fault::FailWrite, k);
        Archive ar(device, Archive::Direction::Store, kSmallBuffer);
        const ThrownArchiveError error = ArchiveErrorThrownBy([&] {
            sample.Serialize(ar);
            // Close stays inside the guarded call so that an error thrown while finishing the file
            // counts as a failure point too.
            ar.Close();
        });
        if (error) {
            ++points;
            EXPECT_EQ(error.cause, ArchiveCause::DeviceError);
            EXPECT_EQ(error.offset, device.delivered());
            EXPECT_EQ(error.message, "The file could not be written (" + std::string(FaultDevice::kWriteReason) +
                                         ") at byte " + std::to_string(device.delivered()) + ".");
            // What reached the device is the start of the file, nothing else.
            EXPECT_TRUE(std::equal(disk.bytes().begin(), disk.bytes().end(), bytes.begin()));
            continue;
        }
        EXPECT_FALSE(device.struck());
        EXPECT_EQ(disk.bytes(), bytes);
        break;
    }
    // Asks for one failure point per full 32 bytes; the division rounds down, so 1000 bytes would
    // require 31.
    EXPECT_GE(points, static_cast<int>(bytes.size() / kSmallBuffer));
    // Storing only reads the inventory.
    ExpectSameInventory(sample, SampleInventory());
}

}  // namespace
