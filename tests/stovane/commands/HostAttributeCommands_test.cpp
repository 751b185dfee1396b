// Host attributes and host modes of external storage systems.
#include "ScsiCommandTesting.h"
#include "commands/HostAttributeCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;
using TestSupport::putBigEndian32;

// A report reply: data length, generation, then the descriptors.
std::vector<std::uint8_t> reportReply(std::uint32_t dataLength, std::uint32_t generation,
                                      const std::vector<std::vector<std::uint8_t>>& descriptors)
{
    // The length at offset 0 is the caller's figure, not worked out from the descriptors, so a
    // test can announce more or less than it appends. It counts the generation too: two 40-byte
    // descriptors are announced as 4 + 80.
    std::vector<std::uint8_t> reply(8);
    putBigEndian32(reply, 0, dataLength);
    putBigEndian32(reply, 4, generation);
    for (const auto& descriptor : descriptors)
        reply.insert(reply.end(), descriptor.begin(), descriptor.end());
    return reply;
}

// Every byte after the mode and the status holds the tag, so a test can tell from any later field
// which descriptor it was read from.
std::vector<std::uint8_t> attributeDescriptor(std::uint8_t mode, std::uint8_t status, std::uint8_t tag)
{
    std::vector<std::uint8_t> descriptor(40, tag);
    descriptor[0] = mode;
    descriptor[1] = status;
    return descriptor;
}

// The name must have at most 16 characters, because the copy starts at offset 4 of 20 bytes. A
// name of exactly 16 fills the field and leaves no NUL behind it.
std::vector<std::uint8_t> modeDescriptor(std::uint8_t number, const std::string& name)
{
    std::vector<std::uint8_t> descriptor(20);
    descriptor[0] = number;
    std::memcpy(descriptor.data() + 4, name.data(), name.size());
    return descriptor;
}

class HostAttributesTest : public testing::Test {
protected:
    // Each call runs a new command on the fixture's list and generation, so whatever an earlier
    // call left there is still present when the next one starts.
    bool report(const ScriptedReply& reply)
    {
        device.script.add(reply);
        ReportHostAttributes command(&entries, &generation);
        command.setAccessCode("ACCESS01");
        return command.execute(&device);
    }

    TestSupport::ScriptedSCSIDevice device;
    HostModeAttributeList entries;
    // No reply in these tests carries this generation, so finding it afterwards shows that the
    // command did not store one.
    std::uint32_t generation = 0xFFFFFFFF;
};

TEST_F(HostAttributesTest, ReadsEntriesInReplyOrder)
{
    EXPECT_TRUE(report(ScriptedReply::withData(
        reportReply(4 + 80, 0x01020304, {attributeDescriptor(3, 1, 0x11), attributeDescriptor(5, 2, 0x22)}))));
    EXPECT_EQ(generation, 0x01020304u);
    ASSERT_EQ(entries.size(), 2u);
    const HOST_MODE_ATTRIBUTE& first = *entries.begin();
    EXPECT_EQ(first.bHostModeNumber, 3);
    EXPECT_EQ(first.bHostStatus, 1);
    EXPECT_EQ(first.bWWPN[7], 0x11);
    EXPECT_EQ(first.bHostAlias[15], 0x11);
    EXPECT_EQ(first.dwLUNOffset[3], 0x11);
    // No byte of this descriptor is zero, so bRemove cannot be a plain copy of one.
    EXPECT_EQ(first.bRemove, 0);
    EXPECT_EQ((++entries.begin())->bHostModeNumber, 5);
}

TEST_F(HostAttributesTest, CountsAreCheckedBeforeUse)
{
    // The expected count is (dataLength - 4) / 40 rounded down and capped at 127: 4 + 40 + 39
    // leaves 79 bytes, which is one entry, and 4 + 40 * 200 would be 200 but gives 127. Lengths 3
    // and 0 are below the generation's four bytes and must give none, where an unsigned
    // subtraction would wrap to a huge count.
    struct {
        std::uint32_t dataLength;
        std::size_t entries;
    } const cases[] = {{4, 0},         {3, 0},           {0, 0},           {4 + 40 * 200, 127}, {4 + 39, 0},
                       {4 + 40, 1},    {4 + 40 + 39, 1}, {4 + 40 * 126, 126}, {4 + 40 * 127, 127},
                       {4 + 40 * 128, 127}};
    for (const auto& c : cases) {
        device.script = {};
        // Only the 8-byte header is supplied, so the count follows from the announced length
        // alone. The list is not cleared between cases: the 127 entries of one case have to be
        // gone when the next expects none.
        EXPECT_TRUE(report(ScriptedReply::withData(reportReply(c.dataLength, 9, {}))));
        EXPECT_EQ(entries.size(), c.entries) << c.dataLength;
        EXPECT_EQ(generation, 9u);
    }
}

TEST_F(HostAttributesTest, FailedReportLeavesNoEntriesAndTheGeneration)
{
    // A leftover entry shows that a failed report empties the list rather than leaving it as it
    // was.
    entries.push_back(HOST_MODE_ATTRIBUTE{});
    ScriptedReply refused = ScriptedReply::checkCondition(5, 0x26);
    // The refused reply still carries a well-formed report with one entry and generation 7;
    // neither may be taken over.
    refused.data = reportReply(44, 7, {attributeDescriptor(1, 1, 1)});
    EXPECT_FALSE(report(refused));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(generation, 0xFFFFFFFFu);
    // The access code travels in bytes 2 to 9 of the CDB; the expected bytes are its ASCII
    // characters.
    EXPECT_EQ(std::vector<std::uint8_t>(device.sent[0].cdb.begin() + 2, device.sent[0].cdb.begin() + 10),
              hexBytes("41 43 43 45 53 53 30 31"));
}

TEST(MaintainHostAttributesTest, WritesHeaderAndDescriptors)
{
    HostModeAttributeList entries;
    HOST_MODE_ATTRIBUTE entry{};
    entry.bHostModeNumber = 4;
    // The status has every bit but the top one set, so if it reached byte 1 of the descriptor the
    // 0x80 expected there would not match.
    entry.bHostStatus = 0x7F;
    std::memset(entry.bWWPN, 0x50, sizeof entry.bWWPN);
    std::memcpy(entry.bHostAlias, "HOSTALIAS0123456", 16);
    // The LUN offset is not sent: bytes 32 and 35 of the descriptor are expected to be zero
    // despite this fill.
    std::memset(entry.dwLUNOffset, 0x99, sizeof entry.dwLUNOffset);
    entry.bRemove = 1;
    entries.push_back(entry);
    entry.bRemove = 2; // only the low bit counts
    entries.push_back(entry);

    TestSupport::ScriptedSCSIDevice device;
    MaintainHostAttributes command(&entries, "NEWCODE", 0x0A0B0C0D);
    command.setAccessCode("ACCESS01");
    EXPECT_TRUE(command.execute(&device));
    const auto& sent = device.sent.at(0);
    // A 28-byte header and two 40-byte descriptors make 108 bytes, which is the 0x6C expected
    // big-endian in CDB bytes 10 to 13.
    EXPECT_EQ(sent.request.dataLength, 28u + 80u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.cdb.begin() + 10, sent.cdb.begin() + 14), hexBytes("00 00 00 6C"));
    const std::vector<std::uint8_t>& list = sent.data;
    EXPECT_EQ(std::string(list.begin() + 4, list.begin() + 12), "ACCESS01");
    // The new code has seven characters and is padded with a zero to its eight bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(list.begin() + 12, list.begin() + 20), hexBytes("4E 45 57 43 4F 44 45 00"));
    EXPECT_EQ(std::vector<std::uint8_t>(list.begin() + 24, list.begin() + 28), hexBytes("0A 0B 0C 0D"));
    const std::uint8_t* first = list.data() + 28;
    EXPECT_EQ(first[0], 4);
    EXPECT_EQ(first[1], 0x80);
    EXPECT_EQ(first[8], 0x50);
    EXPECT_EQ(std::string(first + 16, first + 32), "HOSTALIAS0123456");
    EXPECT_EQ(first[32], 0);
    EXPECT_EQ(first[35], 0);
    EXPECT_EQ(list[28 + 40 + 1], 0x00);
}

// The list is as long as the caller's list, but at most 127 descriptors are filled.
TEST(MaintainHostAttributesTest, AtMost127DescriptorsAreFilled)
{
    HostModeAttributeList entries;
    HOST_MODE_ATTRIBUTE entry{};
    entry.bHostModeNumber = 4;
    for (int i = 0; i < 128; ++i)
        entries.push_back(entry);
    TestSupport::ScriptedSCSIDevice device;
    MaintainHostAttributes command(&entries, "", 0);
    EXPECT_TRUE(command.execute(&device));
    const std::vector<std::uint8_t>& list = device.sent.at(0).data;
    ASSERT_EQ(list.size(), 28u + 40u * 128u);
    // The mode number in a descriptor's first byte tells filled from unfilled: index 126 is the
    // last one written, and index 127 has its room in the list but stays zero.
    EXPECT_EQ(list[28 + 40 * 126], 4);
    EXPECT_EQ(list[28 + 40 * 127], 0);
}

TEST(MaintainHostAttributesTest, EmptyCodeLeavesZeros)
{
    HostModeAttributeList entries;
    TestSupport::ScriptedSCSIDevice device;
    MaintainHostAttributes command(&entries, "", 0);
    // An empty list is still sent, as the 28-byte header alone.
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.at(0).data, std::vector<std::uint8_t>(28, 0));
}

class HostModesTest : public testing::Test {
protected:
    bool report(std::vector<std::uint8_t> reply)
    {
        device.script.add(ScriptedReply::withData(std::move(reply)));
        ReportHostModes command(&modes, &generation);
        return command.execute(&device);
    }

    std::string nameOf(unsigned char number)
    {
        auto found = modes.find(number);
        return found == modes.end() ? "<none>" : std::string(found->second.c_str(), found->second.size());
    }

    TestSupport::ScriptedSCSIDevice device;
    HostModeMap modes;
    std::uint32_t generation = 0;
};

TEST_F(HostModesTest, NamesEndAtTheFirstNulOrAfter16Characters)
{
    EXPECT_TRUE(report(reportReply(4 + 40, 5, {modeDescriptor(9, "Default"), modeDescriptor(2, "ABCDEFGHIJKLMNOP")})));
    EXPECT_EQ(generation, 5u);
    EXPECT_EQ(nameOf(9), "Default");
    EXPECT_EQ(nameOf(2), "ABCDEFGHIJKLMNOP");
}

TEST_F(HostModesTest, LaterDuplicateWinsAndKeysAscend)
{
    EXPECT_TRUE(report(reportReply(4 + 60, 5, {modeDescriptor(7, "Seven"), modeDescriptor(1, "One"),
                                                modeDescriptor(7, "Later")})));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes.begin()->first, 1);
    EXPECT_EQ(nameOf(7), "Later");
}

// At most 129 mode descriptors are read, all of them inside the reply.
TEST_F(HostModesTest, CountsUpTo129AreRead)
{
    struct Case {
        std::uint32_t descriptors;
        std::size_t modes;
    };
    for (const Case& c : {Case{128, 128}, Case{129, 129}, Case{130, 129}}) {
        SCOPED_TRACE(c.descriptors);
        std::vector<std::vector<std::uint8_t>> descriptors;
        // The numbers 0 to 129 all fit in a byte and differ, so the size of the map equals the
        // number of descriptors read.
        for (std::uint32_t i = 0; i < c.descriptors; ++i)
            descriptors.push_back(modeDescriptor(static_cast<std::uint8_t>(i), "Mode"));
        modes.clear();
        device.script = {};
        EXPECT_TRUE(report(reportReply(4 + 20 * c.descriptors, 5, descriptors)));
        EXPECT_EQ(modes.size(), c.modes);
    }
}

TEST_F(HostModesTest, ShortDataLengthGivesNoModes)
{
    // Two bytes do not even cover the generation, so the descriptor that follows is ignored
    // although it is there.
    EXPECT_TRUE(report(reportReply(2, 5, {modeDescriptor(7, "Seven")})));
    EXPECT_TRUE(modes.empty());
    EXPECT_TRUE(report(reportReply(4 + 20 * 300, 5, {})));
    EXPECT_EQ(modes.size(), 1u); // 129 zero descriptors, all of mode 0
}

} // namespace
