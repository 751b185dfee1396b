// Physical LUN reports, device identification pages and the mode pages of MODE SENSE(10).
#include "ScsiCommandTesting.h"
#include "commands/DeviceInventoryCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;
using TestSupport::putBigEndian16;
using TestSupport::putBigEndian32;

// The explicit size carries embedded NUL bytes over; building the string from the pointer alone
// would stop at the first one.
std::string bytesOf(const Common::string& value)
{
    return std::string(value.c_str(), value.size());
}

// --- ReportPhysicalLunsType2 ---

std::vector<std::uint8_t> lunReport(std::uint32_t listLength, std::size_t entries, std::uint8_t type = 2)
{
    // The announced length and the number of entries are independent arguments, so a reply can
    // promise more or fewer entries than it holds. With entries 0 it is the bare 8-byte header
    // that answers the first, length-asking command.
    std::vector<std::uint8_t> reply(8 + 24 * entries);
    putBigEndian32(reply, 0, listLength);
    reply[4] = type;
    for (std::size_t i = 0; i < entries; ++i) {
        // Byte 0 of an entry's address tells the entries apart (0x10, 0x11, ...), and byte 16
        // holds the device type, cycling through 5, 6 and 7. Entry 1 therefore reads back as
        // address 0x11 and type 6.
        reply[8 + 24 * i] = static_cast<std::uint8_t>(0x10 + i);
        reply[8 + 24 * i + 16] = static_cast<std::uint8_t>(5 + i % 3);
    }
    return reply;
}

class PhysicalLunsTest : public testing::Test {
protected:
    // Copies the range out of the command, so the result does not depend on a later execute on it.
    std::vector<PHYSICAL_LUN_ENTRY> listed()
    {
        return std::vector<PHYSICAL_LUN_ENTRY>(command.begin(), command.end());
    }

    TestSupport::ScriptedSCSIDevice device;
    ReportPhysicalLunsType2 command;
};

TEST_F(PhysicalLunsTest, WholeEntriesOfTheFirstAnnouncedLength)
{
    // Both lengths hold two whole entries: 48 / 24 is 2, and 50 leaves 2 bytes that make no entry.
    // The second reply carries three entries, yet the length announced by the first one limits the
    // list to two.
    for (std::uint32_t length : {48u, 50u}) {
        ReportPhysicalLunsType2 report;
        TestSupport::ScriptedSCSIDevice target;
        target.script.add(ScriptedReply::withData(lunReport(length, 0)));
        target.script.add(ScriptedReply::withData(lunReport(length, 3)));
        EXPECT_TRUE(report.execute(&target));
        std::vector<PHYSICAL_LUN_ENTRY> entries(report.begin(), report.end());
        ASSERT_EQ(entries.size(), 2u) << length;
        EXPECT_EQ(entries[1].bLunAddress[0], 0x11);
        EXPECT_EQ(entries[1].bDeviceType, 6);
        // The second request asks for the list and its 8-byte header, so 48 becomes 56 and 50
        // becomes 58. The same number must stand big-endian in CDB bytes 6 to 9; it is below 256,
        // so only the last of the four is set.
        EXPECT_EQ(target.sent[1].request.dataLength, length + 8);
        EXPECT_EQ(std::vector<std::uint8_t>(target.sent[1].cdb.begin() + 6, target.sent[1].cdb.begin() + 10),
                  (std::vector<std::uint8_t>{0, 0, 0, static_cast<std::uint8_t>(length + 8)}));
    }
}

TEST_F(PhysicalLunsTest, EmptyListIsReadWithLength8)
{
    // An announced length of 0 does not end the exchange: the list is still requested, with room
    // for the header alone (0 + 8 bytes).
    device.script.add(ScriptedReply::withData(lunReport(0, 0)));
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[1].request.dataLength, 8u);
    EXPECT_TRUE(listed().empty());
}

TEST_F(PhysicalLunsTest, OtherReplyTypeFailsWithACleanStatus)
{
    // The header announces two entries but carries type 1. It is judged before any list is
    // requested, hence one command sent. The SCSI status stays 0, so a caller learns of the
    // failure from the verdict and the mapped status.
    device.script.add(ScriptedReply::withData(lunReport(48, 0, 1)));
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(command.verdict(), ReplyConsistency::Verdict::NOT_VALID);
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(command.getSCSIStatus(), 0u);
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

TEST_F(PhysicalLunsTest, ListLongerThanTheCapIsRefused)
{
    // One entry over the cap makes 24 * 16385 = 393240 bytes. The refusal comes from the header
    // alone, before a list of that size is requested.
    device.script.add(ScriptedReply::withData(lunReport(24 * (ReportPhysicalLunsType2::MAX_ENTRIES + 1), 0)));
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
}

// The count of whole entries decides: up to 16384 entries are read.
TEST_F(PhysicalLunsTest, ListsUpToTheCapAreRead)
{
    struct Case {
        std::uint32_t listLength;
        std::size_t entries; // 0: refused
    };
    const std::uint32_t cap = ReportPhysicalLunsType2::MAX_ENTRIES;
    // The third case is the fine edge: 24 * 16385 - 1 = 393239 bytes are 16384 whole entries and
    // 23 spare bytes, so the list is still read. One byte more completes entry 16385 and the
    // command is refused.
    const Case cases[] = {
        {24 * (cap - 1), cap - 1},
        {24 * cap, cap},
        {24 * (cap + 1) - 1, cap},
        {24 * (cap + 1), 0},
    };
    // The cases are computed from the constant and would follow it if it changed; this line pins
    // the number itself.
    ASSERT_EQ(cap, 16384u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listLength);
        ReportPhysicalLunsType2 report;
        TestSupport::ScriptedSCSIDevice target;
        target.script.add(ScriptedReply::withData(lunReport(c.listLength, 0)));
        target.script.add(ScriptedReply::withData(lunReport(c.listLength, c.entries)));
        EXPECT_EQ(report.execute(&target), c.entries != 0);
        // Stopping here on a wrong count shows whether the refusal happened before the second
        // command or after it.
        ASSERT_EQ(target.sent.size(), c.entries != 0 ? 2u : 1u);
        EXPECT_EQ(static_cast<std::size_t>(std::distance(report.begin(), report.end())), c.entries);
    }
}

TEST_F(PhysicalLunsTest, FailedListReadKeepsTheListAndFails)
{
    device.script.add(ScriptedReply::withData(lunReport(48, 0)));
    ScriptedReply refused = ScriptedReply::withData(lunReport(48, 2));
    // The failed reply still carries two well-formed entries. They must not be listed, because the
    // result of the send decides and not the look of the buffer.
    refused.result = false;
    device.script.add(refused);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_TRUE(listed().empty());
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

ScriptedReply withStatus(std::vector<std::uint8_t> data, std::uint16_t commandStatus)
{
    // Only the command status is replaced; the other fields stay as withData set them. In the
    // cases below, status 2 is a reply cut short, 3 a data overrun and 4 a refusal.
    ScriptedReply reply = ScriptedReply::withData(std::move(data));
    reply.commandStatus = commandStatus;
    return reply;
}

struct VerdictCase {
    const char* name;
    std::vector<ScriptedReply> replies;
    ReplyConsistency::Verdict verdict;
    // A count of 0 together with the verdict WHOLE marks the refusal case, for which the loop also
    // checks the result of execute.
    std::size_t entries;
};

std::vector<std::uint8_t> withTypeAt(std::size_t entry, std::uint8_t type)
{
    // Starts from a good three-entry list and spoils one type byte. For entry 1 that is byte 8 +
    // 24 + 16 = 48, so one bad entry among good ones is enough to reject the whole list.
    std::vector<std::uint8_t> reply = lunReport(72, 3);
    reply[8 + 24 * entry + 16] = type;
    return reply;
}

// What a send of the list amounts to: a reply the controller ended early, or one that is not
// the list, is judged so and lists nothing; a refusal lists nothing with its status alone; a
// data overrun is a list that grew since its length was asked, and is taken.
TEST(PhysicalLunsVerdict, AListIsTakenOnlyWhenItsRepliesCameBackWhole)
{
    // In the grown list the second reply announces 96 bytes and holds four entries, but the
    // command keeps to the 72 bytes announced first, and 72 / 24 gives three. The cases that list
    // nothing include ones whose second reply holds three entries, so a partial list is not kept
    // either.
    const VerdictCase cases[] = {
        {"whole", {ScriptedReply::withData(lunReport(72, 0)), ScriptedReply::withData(lunReport(72, 3))},
         ReplyConsistency::Verdict::WHOLE, 3},
        {"a list that grew", {ScriptedReply::withData(lunReport(72, 0)), withStatus(lunReport(96, 4), 3)},
         ReplyConsistency::Verdict::WHOLE, 3},
        {"a header cut short", {withStatus(lunReport(72, 0), 2)}, ReplyConsistency::Verdict::CUT_SHORT, 0},
        {"a list cut short", {ScriptedReply::withData(lunReport(72, 0)), withStatus(lunReport(72, 3), 2)},
         ReplyConsistency::Verdict::CUT_SHORT, 0},
        {"a header of another reply type", {ScriptedReply::withData(lunReport(72, 0, 0xC3))},
         ReplyConsistency::Verdict::NOT_VALID, 0},
        {"an entry of no peripheral device type",
         {ScriptedReply::withData(lunReport(72, 0)), ScriptedReply::withData(withTypeAt(1, 0xA0))},
         ReplyConsistency::Verdict::NOT_VALID, 0},
        {"a refused header", {withStatus(std::vector<std::uint8_t>(8, 0), 4)}, ReplyConsistency::Verdict::WHOLE, 0},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportPhysicalLunsType2 report;
        TestSupport::ScriptedSCSIDevice target;
        for (const ScriptedReply& reply : c.replies)
            target.script.add(reply);
        // The result is kept aside because it is asserted for the refusal only; in the other cases
        // the verdict and the number of entries are what count.
        const bool sent = report.execute(&target);
        EXPECT_EQ(report.verdict(), c.verdict);
        EXPECT_EQ(static_cast<std::size_t>(std::distance(report.begin(), report.end())), c.entries);
        // A refused command has no damaged data to report, so its verdict stays WHOLE. The false
        // result is what keeps it apart from a good empty list.
        if (c.entries == 0 && c.verdict == ReplyConsistency::Verdict::WHOLE) {
            EXPECT_FALSE(sent) << "a refusal fails the send";
        }
    }
}

TEST_F(PhysicalLunsTest, NeverSentListIsEmpty)
{
    // The iterators may be asked for before any execute, and asking once must not change what the
    // second call sees.
    EXPECT_TRUE(command.begin() == command.end());
    EXPECT_TRUE(command.begin() == command.end());
}

// --- VPDPage83 ---

std::vector<DEVICE_IDENTIFICATION> identifications(const std::vector<std::uint8_t>& reply)
{
    // The device and the command end with this function, so the descriptors are returned as a
    // vector of their own. The check on execute is part of each test using this helper: a page
    // without identifiers still counts as a successful command.
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(reply));
    VPDPage83 command;
    EXPECT_TRUE(command.execute(&device));
    return std::vector<DEVICE_IDENTIFICATION>(command.begin(), command.end());
}

TEST(VPDPage83Test, IdentifierKeepsItsNulBytes)
{
    // Page length 0x1C is 28: a 4-byte descriptor header and 24 identifier bytes. In 0x52 the low
    // four bits give code set 2; in 0x23 bits 4 and 5 give association 2 and the low four bits
    // give type 3.
    std::vector<std::uint8_t> reply = hexBytes("00 83 00 1C 52 23 00 18");
    std::vector<std::uint8_t> identifier(24, 0);
    // Zeros fill the space between the first and last characters, so an identifier cut at its
    // first NUL would come back with one byte and not 24.
    identifier[0] = 'A';
    identifier[23] = 'Z';
    reply.insert(reply.end(), identifier.begin(), identifier.end());
    const auto found = identifications(reply);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bCodeSet, 2);
    EXPECT_EQ(found[0].bIdentifierType, 3);
    EXPECT_EQ(found[0].bAssociation, 2);
    EXPECT_EQ(found[0].bIdentifierLength, 24);
    EXPECT_EQ(bytesOf(found[0].bIdentifier), std::string(identifier.begin(), identifier.end()));
}

TEST(VPDPage83Test, OtherPagesAndShortPagesHaveNoIdentifiers)
{
    // Apart from the page code 0x80 this reply has the shape of a good page, so the code alone
    // must keep its descriptor from being read.
    std::vector<std::uint8_t> otherPage = hexBytes("00 80 00 1C 01 03 00 08");
    otherPage.resize(40);
    EXPECT_TRUE(identifications(otherPage).empty());
    // Page length 0x1B is 27, one below the 28 that the limit cases below accept. The 8-byte
    // descriptor would fit, but a page this short is not walked at all.
    std::vector<std::uint8_t> shortPage = hexBytes("00 83 00 1B 01 03 00 08");
    shortPage.resize(40);
    EXPECT_TRUE(identifications(shortPage).empty());
}

// The walk reads the descriptors that start inside the page length and end inside the 157
// bytes received.
TEST(VPDPage83Test, DescriptorsAtTheLimitsOfThePageAndTheReply)
{
    struct Case {
        const char* what;
        std::uint8_t pageLength;
        std::uint8_t secondLength; // designator length of the second descriptor, at byte 32
        std::size_t found;
    };
    // A second descriptor of 121 bytes ends at 32 + 4 + 121 = 157 and is taken; 122 bytes end one
    // past the reply. With page length 29 the page's last byte is 3 + 29 = 32, just where the
    // second descriptor starts, while 28 ends the page at byte 31.
    const Case cases[] = {
        {"second descriptor ends at the last byte received", 0xFF, 157 - 32 - 4, 2},
        {"second descriptor one byte past the reply", 0xFF, 157 - 32 - 3, 1},
        {"second descriptor starts at the last byte of the page", 29, 0, 2},
        {"second descriptor starts just past the page", 28, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> reply = hexBytes("00 83 00 00 01 03 00 18");
        reply[3] = c.pageLength;
        // The first descriptor fills bytes 4 to 31: its 4-byte header and 0x18 = 24 identifier
        // bytes. That places the second one at byte 32.
        reply.resize(32, 0xAA);
        const std::vector<std::uint8_t> second = {0x01, 0x03, 0x00, c.secondLength};
        reply.insert(reply.end(), second.begin(), second.end());
        reply.resize(157);
        EXPECT_EQ(identifications(reply).size(), c.found);
    }
}

TEST(VPDPage83Test, DescriptorPastTheReceivedBytesEndsTheWalk)
{
    // The second descriptor starts at byte 16 and claims 0xF0 = 240 bytes, so it would end at 16 +
    // 4 + 240 = 260, beyond the 157 bytes received. The descriptor before it is kept.
    std::vector<std::uint8_t> reply = hexBytes("00 83 00 FF 01 03 00 08 01 02 03 04 05 06 07 08 01 03 00 F0");
    const auto found = identifications(reply);
    EXPECT_EQ(found.size(), 1u);
}

// --- ModeSense10 ---

// A MODE SENSE(10) reply with the block descriptor length and the pages; the mode data length
// counts what follows its own two bytes.
std::vector<std::uint8_t> modeReply(std::uint16_t blockDescriptorLength, const std::vector<std::vector<std::uint8_t>>& pages)
{
    // The block descriptors are zeros between the 8-byte header and the first page. A test that
    // wants a false mode data length overwrites bytes 0 and 1 afterwards.
    std::vector<std::uint8_t> reply(8 + blockDescriptorLength, 0x00);
    putBigEndian16(reply, 6, blockDescriptorLength);
    for (const auto& page : pages)
        reply.insert(reply.end(), page.begin(), page.end());
    putBigEndian16(reply, 0, static_cast<std::uint16_t>(reply.size() - 2));
    return reply;
}

std::vector<std::uint8_t> modePage(std::uint8_t code, std::uint8_t length, std::uint8_t fill)
{
    // The length byte counts what follows the two header bytes, so the page takes length + 2
    // bytes, up to 257 for 0xFF.
    std::vector<std::uint8_t> page(length + 2u, fill);
    page[0] = code;
    page[1] = length;
    return page;
}

class ModeSense10Test : public testing::Test {
protected:
    // Calls within one test share the command, so a second reply is parsed by an object that still
    // holds the results of the first.
    bool sense(const std::vector<std::uint8_t>& reply)
    {
        device.script.add(ScriptedReply::withData(reply));
        return command.execute(&device);
    }

    std::map<int, std::string> pages()
    {
        std::map<int, std::string> result;
        for (auto page = command.pagesBegin(); page != command.pagesEnd(); ++page)
            result[page->first] = bytesOf(page->second);
        return result;
    }

    TestSupport::ScriptedSCSIDevice device;
    ModeSense10 command;
};

TEST_F(ModeSense10Test, PagesByCodeWithTheirHeaders)
{
    // Codes 0x88 and 0x08 differ only in the top bit and land under the same key, 0x08. The later
    // page wins, which the fill byte 0xCC at index 2 shows.
    ASSERT_TRUE(sense(modeReply(8, {modePage(0x88, 0x12, 0xAA), modePage(0x1C, 0x0A, 0xBB), modePage(0x08, 0x12, 0xCC)})));
    const auto found = pages();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.begin()->first, 0x08);
    // The stored page includes its two header bytes: 0x12 is 18, and 18 + 2 makes 20.
    EXPECT_EQ(found.at(0x08).size(), 20u);
    EXPECT_EQ(static_cast<std::uint8_t>(found.at(0x08)[2]), 0xCC);
    EXPECT_EQ(static_cast<std::uint8_t>(found.at(0x1C)[0]), 0x1C);
    // The data kept beside the pages is the 8-byte header and the 8 bytes of block descriptors,
    // without the pages.
    EXPECT_EQ(bytesOf(command.getData()).size(), 16u);
}

TEST_F(ModeSense10Test, PageLengthsUpTo257Bytes)
{
    // The sizes 0xFE + 2 = 256 and 0xFF + 2 = 257 do not fit in one byte; computed in eight bits
    // they would wrap to 0 and 1.
    ASSERT_TRUE(sense(modeReply(0, {modePage(0x01, 0xFE, 1), modePage(0x02, 0xFF, 2)})));
    EXPECT_EQ(pages().at(0x01).size(), 256u);
    EXPECT_EQ(pages().at(0x02).size(), 257u);
}

TEST_F(ModeSense10Test, PageReachingPastTheDataIsNotStored)
{
    std::vector<std::uint8_t> reply = modeReply(0, {modePage(0x01, 4, 1), modePage(0x02, 10, 2)});
    // The reply has 26 bytes, and the shortened length makes the mode data end after 23. The
    // second page needs all 26, so it is dropped although its bytes are in the buffer, and the
    // command still succeeds.
    putBigEndian16(reply, 0, static_cast<std::uint16_t>(reply.size() - 2 - 3));
    ASSERT_TRUE(sense(reply));
    EXPECT_EQ(pages().size(), 1u);
}

TEST_F(ModeSense10Test, RepliesWithoutPagesFail)
{
    // The first reply announces a mode data length of 0. The second announces 14, which ends
    // exactly behind the 8 header and 8 descriptor bytes and leaves nothing for a page.
    EXPECT_FALSE(sense(std::vector<std::uint8_t>(16, 0)));
    EXPECT_FALSE(sense(modeReply(8, {})));
    EXPECT_TRUE(pages().empty());
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

// The mode data must reach past the header and block descriptors; a page is stored when it
// ends inside the mode data.
TEST_F(ModeSense10Test, LengthsAtTheLimitsOfTheModeData)
{
    struct Case {
        const char* what;
        int cut; // bytes taken off the mode data length of pages of 6, 6 and 2 bytes after 16 header bytes
        bool good;
        std::size_t pages;
    };
    // The uncut reply is 8 + 8 + 6 + 6 + 2 = 30 bytes. A cut of 3 ends the data at 27, one short
    // of the second page's end at 28. A cut of 13 leaves one byte after the headers, which is
    // accepted with no pages, while a cut of 14 leaves none and fails.
    const Case cases[] = {
        {"every page whole, the last one only its header", 0, true, 3},
        {"one byte of the last page's header", 1, true, 2},
        {"second page whole", 2, true, 2},
        {"second page one byte short", 3, true, 1},
        {"first page whole", 8, true, 1},
        {"one byte of the first page's header", 13, true, 0},
        {"nothing after the header", 14, false, 0},
    };
    // All cases run through the fixture's one command, so the expected counts also require each
    // execute to drop the pages of the reply before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> reply =
            modeReply(8, {modePage(0x01, 4, 1), modePage(0x02, 4, 2), modePage(0x03, 0, 3)});
        putBigEndian16(reply, 0, static_cast<std::uint16_t>(reply.size() - 2 - static_cast<std::size_t>(c.cut)));
        EXPECT_EQ(sense(reply), c.good);
        EXPECT_EQ(pages().size(), c.pages);
    }
}

TEST_F(ModeSense10Test, LengthsBeyondTheBufferAreCut)
{
    // Block descriptors announced past the 64512 bytes received: no header is taken.
    std::vector<std::uint8_t> reply = hexBytes("FF FF 00 00 00 00 FF F0");
    // The descriptor length 0xFFF0 is 65520, and with the 8-byte header that makes 65528, more
    // than the buffer holds.
    EXPECT_FALSE(sense(reply));
    EXPECT_TRUE(bytesOf(command.getData()).empty());

    // A mode data length past the buffer: pages are read up to its end only.
    std::vector<std::uint8_t> full = modeReply(0, {modePage(0x01, 4, 1)});
    putBigEndian16(full, 0, 0xFFFF);
    EXPECT_TRUE(sense(full));
    // Only page 0x01 is asked for: the walk continues into the bytes behind it, and the test makes
    // no statement about what it finds there.
    EXPECT_EQ(pages().count(0x01), 1u);
}

} // namespace
