#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/ThrownArchiveError.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// A file built field by field, remembering which field each byte belongs
// to, so a test knows what a message about any offset must name.
class NamedFields {
public:
    NamedFields& Int(const char* field, int32_t value) { return Add(field, Bytes().Int(value)); }
    NamedFields& Raw(const char* field, std::initializer_list<uint8_t> bytes)
    {
        return Add(field, Bytes().List(bytes));
    }
    NamedFields& Str(const char* field, const Text& text) { return Add(field, Bytes().Str(text)); }

    const std::vector<uint8_t>& bytes() const { return bytes_.data; }
    const char* FieldAt(size_t offset) const { return std::prev(starts_.upper_bound(offset))->second; }

private:
    NamedFields& Add(const char* field, const Bytes& b)
    {
        starts_[bytes_.data.size()] = field;
        bytes_.data.insert(bytes_.data.end(), b.data.begin(), b.data.end());
        return *this;
    }
    Bytes bytes_;
    std::map<size_t, const char*> starts_;
};

// Every record kind, and a text in each form of the length prefix: 8-bit
// with a byte and with a word length, UTF-16 with a byte, a word and a
// double-word length.
NamedFields Sample()
{
    NamedFields f;
    f.Int("the brand counter", 2).Int("the model counter", 2).Int("the car counter", 3);
    f.Int("the brand count", 2);
    f.Int("a brand's id", 0).Raw("a brand's name", {3, 'C', 'i', 0xEB});
    f.Int("a brand's id", 1).Raw("a brand's name", {0xFF, 0x02, 0x00, 'V', 'W'});
    f.Int("the model count", 2);
    f.Int("a model's id", 0)
        .Int("a model's brand id", 1)
        .Str("a model's name", u"Golf \U0001F697")
        .Int("a model's door count", 5);
    f.Int("a model's id", 1).Int("a model's brand id", 0);
    f.Raw("a model's name", {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 'C', 0, '4', 0}).Int("a model's door count", 3);
    f.Int("the car count", 2);
    f.Int("a car's id", 0).Int("a car's model id", 1).Str("a car's plate number", u"AB 123").Int("a car's year", 2001);
    f.Int("a car's id", 2).Int("a car's model id", 0);
    f.Raw("a car's plate number", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'Z', 0});
    f.Int("a car's year", 1999);
    return f;
}

struct Fault {
    std::string name;
    ArchiveCause cause;
    std::string subject;  // the field or the limit the message must name
    uint64_t offset;
};

// Loads `bytes`, which must fail, and checks that the message names the
// subject and the offset.
std::string MessageFor(const Fault& fault, const std::vector<uint8_t>& bytes)
{
    Database db;
    const ThrownArchiveError error = ArchiveErrorThrownBy([&] { Load(db, bytes); });
    EXPECT_EQ(error.cause, fault.cause) << "the load succeeded";
    EXPECT_EQ(error.offset, fault.offset);
    EXPECT_NE(error.message.find(fault.subject), std::string::npos) << error.message;
    EXPECT_NE(error.message.find(" at byte " + std::to_string(fault.offset) + "."), std::string::npos) << error.message;
    return error.message;
}

TEST(DamagedFileMessages, EachFaultIsNamedAndNoTwoFaultsShareAText)
{
    std::vector<std::pair<Fault, std::vector<uint8_t>>> faults;

    const NamedFields sample = Sample();
    const std::vector<uint8_t>& whole = sample.bytes();
    {
        Database db;
        Load(db, whole);  // the sample itself is sound
        ASSERT_EQ(db.cars.size(), 2u);
        EXPECT_EQ(db.brands[0]->name, u"Ci\u00EB");
    }
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        faults.push_back({{"cut at " + std::to_string(cut), ArchiveCause::EndOfFile, sample.FieldAt(cut), cut},
                          std::vector<uint8_t>(whole.begin(), whole.begin() + cut)});
    }

    // Length prefixes that claim more than the file holds, in each form.
    const Bytes header = Bytes().Int(1).Int(0).Int(0).Int(1).Int(0);
    // The message names the claim, so it cannot be taken for a file cut short.
    const struct {
        const char* name;
        std::vector<uint8_t> prefix;
        const char* claim;
    } claims[] = {
        {"8-bit text of 200", {200, 'a'}, "200"},
        {"8-bit text of 300", {0xFF, 0x2C, 0x01, 'a'}, "300"},
        {"UTF-16 text of 70000", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 'a', 0}, "70000"},
        {"UTF-16 text of 2^31-1", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "2147483647"},
    };
    for (const auto& [name, prefix, claim] : claims) {
        Bytes file = header;
        file.data.insert(file.data.end(), prefix.begin(), prefix.end());
        faults.push_back({{name, ArchiveCause::EndOfFile,
                           std::string("a brand's name that claims ") + claim + " characters,", file.data.size()},
                          file.data});
    }
    Bytes beyond32 = header;
    beyond32.List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(1ull << 32, 8);
    faults.push_back({{"UTF-16 text of 2^32", ArchiveCause::Overflow, "a brand's name", 20}, beyond32.data});

    // A broken limit of each kind.
    const std::tuple<const char*, const char*, Bytes, uint64_t> limits[] = {
        {"negative brand counter", "the brand counter is negative", Bytes().Int(-1).Int(0).Int(0).Int(0), 0},
        {"negative model counter", "the model counter is negative", Bytes().Int(0).Int(-1).Int(0).Int(0).Int(0), 4},
        {"brand id out of range", "the brand id 5 is out of range", Bytes().Int(1).Int(0).Int(0).Int(1).Int(5), 16},
        {"model id out of range", "the model id 5 is out of range", Bytes().Int(0).Int(1).Int(0).Int(0).Int(1).Int(5),
         20},
        {"model of a missing brand", "a model refers to brand 0",
         Bytes().Int(1).Int(1).Int(0).Int(0).Int(1).Int(0).Int(0), 24},
        {"car of a missing model", "a car refers to model 0",
         Bytes().Int(0).Int(1).Int(0).Int(0).Int(0).Int(1).Int(0).Int(0), 28},
    };
    for (const auto& [name, subject, bytes, offset] : limits)
        faults.push_back({{name, ArchiveCause::BadFormat, subject, offset}, bytes.data});

    // Files that differ but share cause, subject and offset are damaged the
    // same way and may read the same; any other two must not.
    std::map<std::string, const Fault*> faultOfMessage;
    for (const auto& [fault, bytes] : faults) {
        SCOPED_TRACE(fault.name);
        const auto [seen, isNew] = faultOfMessage.emplace(MessageFor(fault, bytes), &fault);
        const Fault& other = *seen->second;
        EXPECT_TRUE(isNew || std::tie(other.cause, other.subject, other.offset) ==
                                 std::tie(fault.cause, fault.subject, fault.offset))
            << "\"" << seen->first << "\" is shown for both " << other.name << " and " << fault.name;
    }
}

TEST(DamagedFileMessages, DeviceFailuresSayWhichWayAndTheSystemsReason)
{
    const std::vector<uint8_t> bytes(24, 0);
    MemoryDevice disk(bytes);
    FaultDevice failingRead(disk, FaultDevice::Fault::FailRead, 1);
    Archive reading(failingRead, Archive::Direction::Load);
    Database db;
    EXPECT_EQ(ArchiveErrorThrownBy([&] { db.Serialize(reading); }).message,
              "The file could not be read (Input/output error) at byte 0.");

    FullDevice full(10);
    Archive writing(full, Archive::Direction::Store);
    db.Serialize(writing);
    EXPECT_EQ(ArchiveErrorThrownBy([&] { writing.Close(); }).message,
              "The file could not be written (No space left on device) at byte 0.");
}

}  // namespace
