#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/SameInventory.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace std::literals;

// Texts of every kind a file can carry, not only what the edits let in:
// white space at the ends and inside, characters outside the BMP, a lone
// surrogate, NUL, and lengths on both sides of each prefix boundary.
class TextMaker {
public:
    explicit TextMaker(std::mt19937& rng) : rng_(rng) {}

    Text Make()
    {
        // Long texts are rare: each costs what a hundred short ones do.
        if (Pick(16) == 0) return Repeated(kPrefixBoundaries[Pick(std::size(kPrefixBoundaries))]);
        switch (Pick(7)) {
            case 0:
                return u"";
            case 1:
                return Units(1 + Pick(12), kAscii);
            case 2:
                return Units(1 + Pick(20), kSpaced);
            case 3:
                return Units(1 + Pick(20), kWide);
            case 4:
                return Units(1 + Pick(40), kEverything);
            case 5:
                return Units(Pick(600), kEverything);
            default:
                return Units(1 + Pick(8), kAscii) + u" " + Units(1 + Pick(8), kWide);
        }
    }

private:
    static constexpr std::u16string_view kAscii = u"ABCXYZabcxyz0189-_."sv;
    static constexpr std::u16string_view kSpaced = u"a b\tc\u00A0d\u3000e\r\nf\v\f "sv;
    // Ü, Cyrillic, CJK, and the surrogate pairs of 🚗 and 𝔸.
    static constexpr std::u16string_view kWide = u"\u00DC\u0416\u6771\U0001F697\U0001D538"sv;
    static constexpr std::u16string_view kEverything =
        u"aZ9 \t\u00A0\u3000\u00FF\u0100\uFFFD\uFFFF\U0001F697\xD800\x0000"sv;
    // One below, at and above where the prefix changes form: byte, 16-bit,
    // 32-bit; 65534 code units is the first 32-bit length.
    static constexpr size_t kPrefixBoundaries[] = {254, 255, 256, 65533, 65534, 65535};

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    // `count` code units drawn from `from`; a surrogate pair there may be
    // split, which a file must carry as well.
    Text Units(size_t count, std::u16string_view from)
    {
        Text text(count, u'\0');
        for (auto& unit : text) unit = from[Pick(from.size())];
        return text;
    }

    // A long text made cheaply: one random stretch over and over.
    Text Repeated(size_t count)
    {
        const Text stretch = Units(97, kEverything);
        Text text;
        while (text.size() < count) text += stretch;
        text.resize(count);
        return text;
    }

    std::mt19937& rng_;
};

int32_t AnyInt(std::mt19937& rng) { return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng); }

// The file of an inventory as a long life of edits, deletions and loads
// can leave it: ids unique below their counters but with gaps, counters
// above every id in use, brands without models, models without cars,
// per-parent lists in list order. Written field by field, as only the
// archive's own encoding can tell whether loading keeps every byte.
std::vector<uint8_t> RandomFile(uint32_t seed)
{
    std::mt19937 rng(seed);
    TextMaker texts(rng);
    auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
    // Ids ascending with gaps of up to `gap`, and a counter above the last.
    auto ids = [&](int count, int gap, int32_t& counter) {
        std::vector<int32_t> out;
        int32_t next = 0;
        for (int i = 0; i < count; ++i) {
            next += upTo(gap);
            out.push_back(next++);
        }
        counter = next + upTo(3);
        return out;
    };
    int32_t brandCounter = 0, modelCounter = 0, carCounter = 0;
    const std::vector<int32_t> brands = ids(upTo(6), 1, brandCounter);
    const std::vector<int32_t> models = ids(brands.empty() ? 0 : upTo(12), 1, modelCounter);
    const std::vector<int32_t> cars = ids(models.empty() ? 0 : upTo(40), 2, carCounter);

    MemoryDevice device;
    Archive ar(device, Archive::Direction::Store);
    ar.WriteInt32(brandCounter);
    ar.WriteInt32(modelCounter);
    ar.WriteInt32(carCounter);
    ar.WriteInt32(static_cast<int32_t>(brands.size()));
    for (int32_t id : brands) {
        ar.WriteInt32(id);
        ar.WriteString(texts.Make());
    }
    ar.WriteInt32(static_cast<int32_t>(models.size()));
    for (int32_t id : models) {
        ar.WriteInt32(id);
        ar.WriteInt32(brands[upTo(static_cast<int>(brands.size()) - 1)]);
        ar.WriteString(texts.Make());
        ar.WriteInt32(upTo(3) == 0 ? AnyInt(rng) : upTo(5));
    }
    ar.WriteInt32(static_cast<int32_t>(cars.size()));
    for (int32_t id : cars) {
        ar.WriteInt32(id);
        ar.WriteInt32(models[upTo(static_cast<int>(models.size()) - 1)]);
        ar.WriteString(texts.Make());
        ar.WriteInt32(upTo(3) == 0 ? AnyInt(rng) : 1900 + upTo(130));
    }
    ar.Close();
    return device.bytes();
}

TEST(RoundTrip, RandomInventoriesComeBackEqual)
{
    for (uint32_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<uint8_t> bytes = RandomFile(seed);

        Database fromMemory;
        Load(fromMemory, bytes);
        EXPECT_EQ(Store(fromMemory), bytes);
        EXPECT_EQ(fromMemory.StoredSize(), bytes.size());

        // Through a device that does not know its size and hands out odd
        // slices, every field crosses block boundaries somewhere.
        Database fromPipe;
        TrickleDevice pipe(bytes, 1 + seed % 13 * 37);
        Archive ar(pipe, Archive::Direction::Load, 64);
        fromPipe.Serialize(ar);
        ExpectSameInventory(fromPipe, fromMemory);

        // Parsed in place from blocks lent in the same odd slices.
        Database fromBlocks;
        LendingDevice file(bytes, 1 + seed % 13 * 37);
        Archive blocks(file, Archive::Direction::Load, 64);
        fromBlocks.Serialize(blocks);
        ExpectSameInventory(fromBlocks, fromMemory);

        // And a second time into the same inventory, whose blocks are reused.
        Load(fromMemory, bytes);
        EXPECT_EQ(Store(fromMemory), bytes);
        if (HasFailure()) return;  // one seed's report is enough
    }
}

}  // namespace
