/*
 * Pins down the byte format of archived text lengths, texts and integers, and the cause, offset
 * and wording of the errors that come up when loading or storing goes wrong. The storing tests
 * write through an Archive into a device, close it, and then compare the device's bytes or load
 * them again through a second Archive. The failing calls run in a lambda passed to
 * ArchiveErrorThrownBy, which hands the exception back as a value to compare. The tests share no
 * mutable state: every one builds its own devices and archives.
 */
#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/ThrownArchiveError.h"

#include <gtest/gtest.h>

namespace {

// Stores a length with no characters behind it, so even a length of 0xFFFFFFFF costs just the few
// bytes of its prefix.
std::vector<uint8_t> WrittenPrefix(uint64_t length, bool unicode)
{
    MemoryDevice device;
    Archive ar(device, Archive::Direction::Store);
    ar.WriteStringLength(length, unicode);
    // The archive buffers what it is given, so it has to be closed before the device's bytes are
    // looked at.
    ar.Close();
    return device.bytes();
}

TEST(StringPrefix, IsByteExactAtEveryWidthBoundaryAndReadsBack)
{
    // A length too large for one width is announced by that width's all-ones value, and the next
    // width follows. For 65534 in the Unicode form this gives the marker FF FE FF, then FF for the
    // byte, FF FF for the word, and the double word FE FF 00 00. The word form ends at 65533
    // because FFFE is kept for the marker; the 8-bit form obeys the same limit.
    const struct {
        uint64_t length;
        bool unicode;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, true, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, true, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {65533, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFFFFFE, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {0xFFFFFFFF,
         true,
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
        {254, false, {0xFE}},
        {255, false, {0xFF, 0xFF, 0x00}},
        {65533, false, {0xFF, 0xFD, 0xFF}},
        // Never the word FFFE right after the first byte: that is the Unicode marker.
        {65534, false, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(WrittenPrefix(c.length, c.unicode), c.bytes);
        if (c.unicode) {
            // The stored size counts prefix and characters together, at two bytes a code unit: for
            // a length of 255 that is 6 + 510 = 516.
            EXPECT_EQ(Archive::StoredStringSize(c.length), c.bytes.size() + 2 * c.length);
        }
        // The device holds the prefix alone, so ReadStringLength must return the claimed length
        // without checking that the characters are there. The final position shows that it
        // consumed the prefix and nothing more.
        MemoryDevice device(c.bytes);
        Archive ar(device, Archive::Direction::Load);
        int charSize = 0;
        EXPECT_EQ(ar.ReadStringLength(charSize), c.length);
        EXPECT_EQ(charSize, c.unicode ? 2 : 1);
        EXPECT_EQ(ar.Position(), c.bytes.size());
    }
}

TEST(ArchiveString, RoundTripsAtThePrefixBoundariesThroughAnyBuffer)
{
    for (size_t length : {0u, 1u, 254u, 255u, 65533u, 65534u, 70000u}) {
        Text text(length, u'x');
        if (length > 1) text[1] = u'\u20AC';
        // The surrogate pair replaces two code units with two, so the text keeps the length under
        // test.
        if (length > 3) text.replace(length - 2, 2, u"\U0001F697");  // two code units
        // A buffer of 8 bytes is smaller than the 10-byte prefix of the longest texts, so prefixes
        // and characters have to survive being split between buffer fills.
        for (size_t bufferSize : {8u, 4096u}) {
            MemoryDevice device;
            Archive out(device, Archive::Direction::Store, bufferSize);
            out.WriteString(text);
            // The integer behind the text shows that reading stops exactly at the text's end: one
            // byte too many or too few would garble the -7.
            out.WriteInt32(-7);
            out.Close();
            // Prefix sizes in the Unicode form: marker and byte make 4, a word adds 2, a double
            // word 4 more. A length of 255 thus gives 6 + 510 + 4 = 520 bytes, the last 4 being
            // the integer.
            const size_t prefix = length < 255 ? 4 : length < 65534 ? 6 : 10;
            EXPECT_EQ(device.bytes().size(), prefix + 2 * length + 4);

            TrickleDevice slow(device.bytes(), 1000);
            Archive in(slow, Archive::Direction::Load, bufferSize);
            EXPECT_EQ(in.ReadString(), text) << length;
            EXPECT_EQ(in.ReadInt32(), -7);
        }
    }
}

TEST(ArchiveString, ReadsTheEightBitFormAsWindows1252)
{
    // Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1: 0x80 is the euro sign,
    // U+20AC. 0x81 has no character assigned and must come through as U+0081 instead of failing.
    const struct {
        std::vector<uint8_t> bytes;
        Text text;
    } cases[] = {
        {{0x00}, u""},
        {{0x04, 'C', 0x80, 0xE9, 0x9F}, u"C\u20AC\u00E9\u0178"},
        {{0x02, 0x81, 0xA0}, u"\u0081\u00A0"},
        {{0x03, 0x96, 0x85, 0x99}, u"\u2013\u2026\u2122"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        MemoryDevice device(c.bytes);
        Archive ar(device, Archive::Direction::Load);
        EXPECT_EQ(ar.ReadString(), c.text);
    }
    // A word length in the 8-bit form.
    std::vector<uint8_t> bytes{0xFF, 0x2C, 0x01};
    bytes.insert(bytes.end(), 300, 'a');
    MemoryDevice device(bytes);
    Archive ar(device, Archive::Direction::Load);
    EXPECT_EQ(ar.ReadString(), Text(300, u'a'));
}

TEST(ArchiveString, ALengthBeyondTheFileFailsAsEndOfFileWithoutWaiting)
{
    // Claims 2^31 - 1 code units and holds three.
    const std::vector<uint8_t> bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0x7F, 'a',  0,    'b',  0,    'c',  0};
    // With a known size the claim can be compared with what is left; without one the end shows
    // only by reading up to it. Both ways must report the same offset, 16, the end of the file.
    for (bool sizeKnown : {true, false}) {
        MemoryDevice memory(bytes);
        TrickleDevice pipe(bytes, 4096);
        // The two devices have different types, so one is cast to the base class to give the
        // conditional expression a common type.
        Archive ar(sizeKnown ? static_cast<ByteDevice&>(memory) : pipe, Archive::Direction::Load);
        const ThrownArchiveError error = ArchiveErrorThrownBy([&] { ar.ReadString(); });
        ASSERT_TRUE(error) << "loaded a text the file does not hold";
        EXPECT_EQ(error.cause, ArchiveCause::EndOfFile);
        EXPECT_EQ(error.offset, bytes.size());
    }
}

TEST(ArchiveString, ALengthBeyondFourGigabytesIsAnOverflow)
{
    Bytes bytes;
    bytes.List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(uint64_t{1} << 40, 8);
    MemoryDevice device(bytes.data);
    Archive ar(device, Archive::Direction::Load);
    const ThrownArchiveError error = ArchiveErrorThrownBy([&] { ar.ReadString(); });
    EXPECT_EQ(error.cause, ArchiveCause::Overflow);
    // An overflow is reported at the start of the text, unlike an end of file, which is reported
    // where the bytes ran out. No characters follow this prefix either, so the length has to be
    // judged before the bytes are asked for.
    EXPECT_EQ(error.offset, 0u);
}

TEST(ArchiveString, ALengthTheFileHoldsButATextCannotIsAnOverflow)
{
    // Only where a text holds fewer code units than a length prefix can
    // claim (2^32 - 2 in the 8-bit form): a 32-bit system.
    const uint64_t limit = Text().max_size();
    if (limit >= 0xFFFFFFFE) GTEST_SKIP() << "every length a file can claim fits in a text here";
    const struct {
        const char* name;
        Bytes prefix;
        uint64_t length;
        int charSize;
    } cases[] = {
        {"8-bit, the longest", Bytes().List({0xFF, 0xFF, 0xFF}).Raw(0xFFFFFFFE, 4), 0xFFFFFFFE, 1},
        {"UTF-16, the longest", Bytes().List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(0x7FFFFFFF, 4), 0x7FFFFFFF, 2},
        {"UTF-16, one too many", Bytes().List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(limit + 1, 4), limit + 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file holds every byte of the text, so only the text's own
        // limit stops it, before a byte of it is read.
        ZeroTailDevice file(c.prefix.data, c.prefix.data.size() + c.length * c.charSize);
        Archive ar(file, Archive::Direction::Load);
        const ThrownArchiveError error = ArchiveErrorThrownBy([&] { ar.ReadString(); });
        ASSERT_TRUE(error) << "loaded a text longer than a text can be";
        EXPECT_EQ(error.cause, ArchiveCause::Overflow);
        EXPECT_EQ(error.message,
                  "Too large to be held: a text length of " + std::to_string(c.length) + " characters at byte 0.");
        EXPECT_EQ(ar.Position(), c.prefix.data.size());
    }
}

TEST(Archive, OffsetsPastFourGigabytesAreExact)
{
    // Where a 32-bit byte count would wrap to 0; the large buffer keeps the
    // four gigabytes quick.
    constexpr uint64_t kFourGigabytes = uint64_t{1} << 32;
    constexpr size_t kBuffer = 1 << 20;
    std::vector<uint8_t> chunk(kBuffer);

    ZeroTailDevice file({}, kFourGigabytes + 6);
    Archive in(file, Archive::Direction::Load, kBuffer);
    for (uint64_t skipped = 0; skipped < kFourGigabytes + 4;) {
        const auto want = static_cast<size_t>(std::min<uint64_t>(kFourGigabytes + 4 - skipped, kBuffer));
        const size_t got = in.Read(chunk.data(), want);
        // Has to be an ASSERT: a read that returned 0 would leave `skipped` unchanged and the loop
        // would never end.
        ASSERT_EQ(got, want);
        skipped += got;
    }
    EXPECT_EQ(in.Position(), kFourGigabytes + 4);
    EXPECT_EQ(in.BytesLeft(), 2u);
    // Two bytes are left and an integer needs four. The offset is the end of the file, not the
    // place where the integer began.
    const ThrownArchiveError cut = ArchiveErrorThrownBy([&] { in.ReadInt32(); });
    EXPECT_EQ(cut.cause, ArchiveCause::EndOfFile);
    EXPECT_EQ(cut.offset, kFourGigabytes + 6);

    FullDevice disk(kFourGigabytes + 6);
    Archive out(disk, Archive::Direction::Store, kBuffer);
    const ThrownArchiveError full = ArchiveErrorThrownBy([&] {
        // The bound is inclusive, so 4097 chunks of 1 MB are written. The first 4096 fill exactly
        // four gigabytes and fit; the last finds room for 6 bytes. The message names the start of
        // that block, 4294967296, not the byte at which the disk filled up.
        for (uint64_t written = 0; written <= kFourGigabytes; written += kBuffer) out.Write(chunk.data(), kBuffer);
        out.Close();
    });
    EXPECT_EQ(full.cause, ArchiveCause::DeviceError);
    EXPECT_EQ(full.message, "The file could not be written (No space left on device) at byte 4294967296.");
}

TEST(Archive, IntegersAreLittleEndianAndACutOneFails)
{
    MemoryDevice device;
    Archive out(device, Archive::Direction::Store);
    out.WriteInt32(1);
    out.WriteInt32(-2);
    out.WriteInt32(0x12345678);
    out.Close();
    EXPECT_EQ(device.bytes(), (std::vector<uint8_t>{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));

    // The second integer has only two of its four bytes, so the error lies at 6, where the file
    // ends, and not at 4, where the integer starts.
    TrickleDevice cut({1, 0, 0, 0, 5, 0}, 1);
    Archive in(cut, Archive::Direction::Load);
    EXPECT_EQ(in.ReadInt32(), 1);
    const ThrownArchiveError error = ArchiveErrorThrownBy([&] { in.ReadInt32(); });
    EXPECT_EQ(error.cause, ArchiveCause::EndOfFile);
    EXPECT_EQ(error.offset, 6u);
}

TEST(Archive, RawReadReturnsWhatIsLeft)
{
    MemoryDevice device(std::vector<uint8_t>(5000, 0xAB));
    Archive ar(device, Archive::Direction::Load);
    std::vector<uint8_t> buffer(6000);
    EXPECT_EQ(ar.Read(buffer.data(), 10), 10u);
    // Asking for more than is left is no error for a raw read, unlike ReadInt32: after the first
    // 10 bytes it returns the other 4990, and at the end 0.
    EXPECT_EQ(ar.Read(buffer.data(), buffer.size()), 4990u);
    EXPECT_EQ(ar.Read(buffer.data(), 1), 0u);
    EXPECT_EQ(ar.Position(), 5000u);
}

TEST(Archive, DeviceFailuresCarryTheReasonAndTheOffset)
{
    FullDevice disk(4096);
    Archive out(disk, Archive::Direction::Store);
    for (int i = 0; i < 1024; ++i) out.WriteInt32(i);  // fills the buffer exactly
    const ThrownArchiveError writing = ArchiveErrorThrownBy([&] {
        out.WriteInt32(0);  // the first block goes out and fits; the next one will not
        // The temporary vector lives until the end of the full expression, so its data stays valid
        // throughout the call.
        out.Write(std::vector<uint8_t>(5000).data(), 5000);
        out.Close();
    });
    EXPECT_EQ(writing.cause, ArchiveCause::DeviceError);
    // The disk takes 4096 bytes, which the 1024 integers use up, so the failing block is the one
    // that starts at 4096.
    EXPECT_EQ(writing.offset, 4096u);
    EXPECT_EQ(writing.message, "The file could not be written (No space left on device) at byte 4096.");

    Archive in(disk, Archive::Direction::Load);
    const ThrownArchiveError reading = ArchiveErrorThrownBy([&] { in.ReadInt32(); });
    EXPECT_EQ(reading.cause, ArchiveCause::DeviceError);
    EXPECT_EQ(reading.message, "The file could not be read (Input/output error) at byte 0.");
}

constexpr uint64_t kMB = uint64_t{1} << 20;
constexpr uint64_t kGB = uint64_t{1} << 30;

TEST(ArchiveError, SaysWhatAndWhereInOneSentencePerCause)
{
    // NotEnoughMemory picks the unit of each figure separately: a need of 1.5 GB rounds up to 2
    // GB, while 1000 MB, being under 1024 MB, stays in MB. Its third argument, 12, shows up in
    // none of the texts, and an error without an offset drops the "at byte" part.
    const struct {
        ArchiveError error;
        const char* text;
    } cases[] = {
        {{ArchiveCause::EndOfFile, "a car's plate number", 1234},
         "The file ends inside a car's plate number at byte 1234."},
        {{ArchiveCause::BadFormat, "the brand counter is negative (-1)", 0},
         "The file is not a valid inventory: the brand counter is negative (-1) at byte 0."},
        {{ArchiveCause::Overflow, "a brand's name has a length of 5000000000 characters", 20},
         "Too large to be held: a brand's name has a length of 5000000000 characters at byte 20."},
        {{ArchiveCause::Overflow, "the number of cars", std::nullopt}, "Too large to be held: the number of cars."},
        {ArchiveError::NotEnoughMemory(21 * kGB, 9 * kGB, 12),
         "This file would need about 21 GB of memory; 9 GB are available."},
        // The need rounds up, what is there rounds down: never the same figure.
        {ArchiveError::NotEnoughMemory(20 * kGB + 1, 20 * kGB + kGB / 2, 12),
         "This file would need about 21 GB of memory; 20 GB are available."},
        {ArchiveError::NotEnoughMemory(700 * kMB, kMB + 5, 12),
         "This file would need about 700 MB of memory; 1 MB is available."},
        {ArchiveError::NotEnoughMemory(3 * kGB / 2, 1000 * kMB, 12),
         "This file would need about 2 GB of memory; 1000 MB are available."},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.error.what(), c.text);
}

// The causes keep the numbers the framework's archive gave them.
TEST(ArchiveError, CausesCarryTheFrameworksNumbers)
{
    EXPECT_EQ(static_cast<int>(ArchiveCause::EndOfFile), 3);
    EXPECT_EQ(static_cast<int>(ArchiveCause::BadFormat), 5);
}

}  // namespace
