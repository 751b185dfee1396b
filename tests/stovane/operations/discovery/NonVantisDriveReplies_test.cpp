#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "operations/discovery/NonVantisDriveReplies.h"

// The checks that tell a plain adapter's drive's reply from the zeros a cut leaves and from
// bytes changed on the way: the SCSI generic path reports neither.
namespace {

namespace Replies = Operations::NonVantisDriveReplies;
using Bytes = std::vector<std::uint8_t>;

Bytes withText(Bytes reply, std::size_t offset, const char* text)
{
    std::memcpy(reply.data() + offset, text, std::strlen(text));
    return reply;
}

Bytes standardInquiry() { return withText(withText(Bytes(96), 16, "EG0300FBDBR     "), 32, "HPD4"); }

Bytes page(std::uint8_t code, const Bytes& body, std::size_t size)
{
    Bytes reply(size);
    reply[1] = code;
    reply[3] = static_cast<std::uint8_t>(body.size());
    std::copy(body.begin(), body.end(), reply.begin() + 4);
    return reply;
}

Bytes statingLength(Bytes reply, std::uint8_t length)
{
    reply[3] = length;
    return reply;
}

Bytes serialPage() { return page(0x80, {'6', 'X', 'N', '0', 'A', '1', 'B', '2'}, 255); }

// Identify data with blank-padded texts and no integrity word, which is optional.
Bytes unsignedIdentify()
{
    Bytes data(512);
    std::memset(data.data() + 20, ' ', 20);
    std::memset(data.data() + 54, ' ', 40);
    return data;
}

// Identify data with the integrity signature and its checksum.
Bytes identify()
{
    Bytes data = unsignedIdentify();
    data[510] = 0xA5;
    data[511] = static_cast<std::uint8_t>(0x100 - std::accumulate(data.begin(), data.end() - 1, 0u) % 0x100);
    return data;
}

Bytes withByte(Bytes reply, std::size_t offset, std::uint8_t value)
{
    reply[offset] = value;
    return reply;
}

// The reply cut after `length` bytes: the rest stays zero.
Bytes cutAfter(Bytes reply, std::size_t length)
{
    std::fill(reply.begin() + static_cast<std::ptrdiff_t>(length), reply.end(), 0);
    return reply;
}

// Bytes changed on the way, as the simulated platform's garbled fault changes them.
Bytes garbled(Bytes reply)
{
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<std::uint8_t>(reply[i] ^ (0xA5 + i * 7));
    return reply;
}

struct ReplyCase {
    const char* name;
    bool (*check)(const std::uint8_t* reply, std::size_t size);
    Bytes bytes;
    bool holds;
    // The reply is the first this many bytes (0: all of them); the bytes after it lie past its
    // end, where a check must not look.
    std::size_t size = 0;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

constexpr auto inquiryHolds = Replies::standardInquiry;
constexpr auto pagesHold = Replies::supportedPages;
constexpr auto serialHolds = Replies::serialNumberPage;
bool blockCharacteristicsHold(const std::uint8_t* reply, std::size_t size) { return Replies::vitalProductPage(reply, size, 0xB1); }
constexpr auto identifyHolds = Replies::ataIdentify;

const Bytes EIGHT_CHARACTER_SERIAL = {'6', 'X', 'N', '0', 'A', '1', 'B', '2'};

const ReplyCase REPLY_CASES[] = {
    {"Inquiry", inquiryHolds, standardInquiry(), true},
    {"InquiryCutTo8", inquiryHolds, cutAfter(standardInquiry(), 8), false},
    {"InquiryCutInTheProduct", inquiryHolds, cutAfter(standardInquiry(), 24), false},
    {"InquiryGarbled", inquiryHolds, garbled(standardInquiry()), false},
    {"SupportedPages", pagesHold, page(0x00, {0x00, 0x80, 0x83}, 96), true},
    {"SupportedPagesCutTo0", pagesHold, Bytes(96), false},
    {"SupportedPagesGarbled", pagesHold, garbled(page(0x00, {0x00, 0x80, 0x83}, 96)), false},
    {"SerialNumber", serialHolds, serialPage(), true},
    {"SerialNumberCutTo8", serialHolds, cutAfter(serialPage(), 8), false},
    {"SerialNumberGarbled", serialHolds, garbled(serialPage()), false},
    {"SerialNumberLongerThanTheReply", serialHolds, statingLength(page(0x80, {'A'}, 8), 200), false},
    {"SerialNumberEndingAtTheEndOfTheReply", serialHolds, page(0x80, EIGHT_CHARACTER_SERIAL, 12), true},
    {"SerialNumberOneBytePastTheEndOfTheReply", serialHolds,
     withText(statingLength(page(0x80, EIGHT_CHARACTER_SERIAL, 16), 9), 12, "3456"), false, 12},
    {"BlockCharacteristics", blockCharacteristicsHold, page(0xB1, {0x00, 0x01}, 64), true},
    {"BlockCharacteristicsCutTo0", blockCharacteristicsHold, Bytes(64), false},
    {"Identify", identifyHolds, identify(), true},
    {"IdentifyWithoutTheIntegrityWord", identifyHolds, withByte(unsignedIdentify(), 200, 0x10), true},
    {"IdentifySignedWithABadChecksum", identifyHolds, withByte(identify(), 200, 0x10), false},
    {"IdentifyCutTo64", identifyHolds, cutAfter(identify(), 64), false},
    {"IdentifyOneByteShort", identifyHolds, identify(), false, 511},
    {"SolidStateIdentifyWithoutTheIntegrityWordCutAt256", identifyHolds, cutAfter(withByte(unsignedIdentify(), 434, 1), 256),
     false, 256},
    {"IdentifyGarbled", identifyHolds, garbled(identify()), false},
};

class NonVantisDriveReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NonVantisDriveReply, HoldsOnlyWhenWholeAndUnchanged)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(c.check(c.bytes.data(), c.size != 0 ? c.size : c.bytes.size()), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Cases, NonVantisDriveReply, ::testing::ValuesIn(REPLY_CASES),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The bytes a reply that states its own length must bring: what it states, with the header that
// states it, and no more than was asked.
TEST(NonVantisDriveReplyLength, IsWhatTheReplyStatesNoMoreThanAsked)
{
    struct Case {
        std::size_t (*length)(std::uint16_t stated, std::size_t asked);
        std::uint16_t stated;
        std::size_t asked;
        std::size_t whole;
    };
    for (const Case& c : {Case{Replies::vitalProductPageLength, 8, 255, 12}, Case{Replies::vitalProductPageLength, 0, 96, 4},
                          Case{Replies::vitalProductPageLength, 60, 64, 64}, Case{Replies::vitalProductPageLength, 300, 255, 255},
                          Case{Replies::modeDataLength, 22, 32, 24}, Case{Replies::modeDataLength, 30, 32, 32},
                          Case{Replies::modeDataLength, 100, 32, 32}})
        EXPECT_EQ(c.length(c.stated, c.asked), c.whole) << c.stated << " of " << c.asked;
}

// A block length is one a disk can have, 520 and 528 bytes included: the zeros of a cut give
// none, and bytes changed on the way give one far past any disk's.
TEST(NonVantisDriveBlockLength, IsNotZeroAndNoLargerThanADisksBlock)
{
    for (const std::uint32_t length : {256u, 512u, 520u, 528u, 4096u, 4160u, 65536u})
        EXPECT_TRUE(Replies::blockLength(length)) << length;
    for (const std::uint32_t length : {0u, 65537u, 0xD6A5E2F9u})
        EXPECT_FALSE(Replies::blockLength(length)) << length;
}

} // namespace
