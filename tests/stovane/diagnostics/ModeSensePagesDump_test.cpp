/*
 * Checks how a MODE SENSE(10) reply turns into a diagnostic record. Small builders put a header,
 * block descriptors and pages together as raw bytes; the fixture scripts them on a fake SCSI
 * device, runs dumpModeSense10Pages and compares the record added under parent, as tree text or
 * through extractors for pages and header. Parameterised suites cover the walk over the pages and
 * the replies that end in an error record instead. Googletest builds a new fixture for each test,
 * so no record or scripted reply carries over from one to the next.
 */
#include "diagnostics/ModeSensePagesDump.h"

#include "DumpTreeText.h"
#include "interface/DiagnosticRecordNames.h"
#include "stovane/commands/ScriptedDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

// A mode parameter header with that mode data length and block descriptor length.
Bytes header(std::uint16_t modeDataLength, std::uint16_t blockDescriptorLength)
{
    // Both lengths are big-endian: 0x0015 goes out as 0x00 0x15. The block descriptor length takes
    // the last two of the eight header bytes.
    return {static_cast<std::uint8_t>(modeDataLength >> 8), static_cast<std::uint8_t>(modeDataLength), 0, 0x10, 0, 0,
            static_cast<std::uint8_t>(blockDescriptorLength >> 8), static_cast<std::uint8_t>(blockDescriptorLength)};
}

// A whole reply: the header counting everything that follows it, then the parts.
Bytes modeReply(const Bytes& blockDescriptors, const std::vector<Bytes>& pages)
{
    Bytes body = blockDescriptors;
    for (const Bytes& page : pages)
        body.insert(body.end(), page.begin(), page.end());
    // The mode data length leaves out its own two bytes, so the 8-byte header counts as 6. With an
    // 8-byte descriptor and pages of 4 and 3 bytes it becomes 6 + 15 = 21, or 0x15.
    Bytes reply = header(static_cast<std::uint16_t>(6 + body.size()), static_cast<std::uint16_t>(blockDescriptors.size()));
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

Bytes page(std::uint8_t codeByte, const Bytes& body)
{
    // The second byte counts only what follows it, so page(0x01, {0xC0}) gives the three bytes
    // 0x01 0x01 0xC0.
    Bytes bytes = {codeByte, static_cast<std::uint8_t>(body.size())};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

const Bytes BLOCK_DESCRIPTOR = {0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x02, 0x00};

class ModeSensePagesDump : public ::testing::Test {
protected:
    // Returns the text of the first record under parent, or an empty string if the dump added
    // none; without that check the iterator would have nothing to point at. The parent is not
    // reset here, so a test calls this once.
    std::string dump(const ScriptedReply& reply)
    {
        device.script.add(reply);
        Diagnostics::dumpModeSense10Pages(device, parent);
        return TestSupport::childCount(parent) == 0 ? "" : TestSupport::treeText(*parent->BeginAttribute());
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    TestSupport::ScriptedSCSIDevice device;
};

TEST_F(ModeSensePagesDump, AsksOnceForTheCurrentValuesOfAllPages)
{
    dump(ScriptedReply::withData(modeReply({}, {page(0x01, {0xC0})})));
    ASSERT_EQ(device.sent.size(), 1u);
    // In byte 2, page code 0x3F asks for all pages and the two zero bits above it for current
    // values. Bytes 7 and 8 hold the allocation length 0xFC00, which is the 64512 expected as the
    // data length below.
    EXPECT_EQ(device.sent[0].cdb, (Bytes{0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00}));
    EXPECT_EQ(device.sent[0].request.dataLength, 64512u);
    EXPECT_EQ(device.sent[0].request.direction, ScsiRequest::DIRECTION_FROM_DEVICE);
}

TEST_F(ModeSensePagesDump, PublishesTheHeaderAndThePagesInPageCodeOrder)
{
    // The page with code byte 0x88 is sent first but must come out second. Its bPageNumber drops
    // the top bits, giving 0x08, while bPageData keeps the code byte as received.
    const Bytes reply = modeReply(BLOCK_DESCRIPTOR, {page(0x88, {0x04, 0x00}), page(0x01, {0xC0})});
    EXPECT_EQ(dump(ScriptedReply::withData(reply)),
              "STRUCTURE NAME=MODE_SENSE_10\n"
              "  MEMBER NAME=bHeader SIZE=0 TYPE=BYTE [] VALUE=0x00 0x15 0x00 0x10 0x00 0x00 0x00 0x08 "
              "0x00 0x01 0x02 0x03 0x00 0x00 0x02 0x00\n"
              "  MEMBER_STRUCTURE NAME=ModePage TYPE=MODE_SENSE_PAGE []\n"
              "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
              "      MEMBER NAME=bPageNumber SIZE=1 TYPE=BYTE VALUE=0x01\n"
              "      MEMBER NAME=bPageData SIZE=0 TYPE=BYTE [] VALUE=0x01 0x01 0xC0\n"
              "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
              "      MEMBER NAME=bPageNumber SIZE=1 TYPE=BYTE VALUE=0x08\n"
              "      MEMBER NAME=bPageData SIZE=0 TYPE=BYTE [] VALUE=0x88 0x02 0x04 0x00\n");
}

struct PageWalkCase {
    const char* title;
    Bytes reply;
    const char* pages; // each instance as "number:data;"
    const char* header;
};

void PrintTo(const PageWalkCase& c, std::ostream* out) { *out << c.title; }

// Reads by position: the structure's second child must be the page array, and each instance must
// hold the number first and the data second. An error record does not have this shape, so call it
// only on a published structure.
std::string pagesOf(const DumpRecord& structure)
{
    std::string shown;
    const DumpRecord pages = *std::next(structure->BeginAttribute());
    for (auto instance = pages->BeginAttribute(); instance != pages->EndAttribute(); ++instance) {
        auto member = (*instance)->BeginAttribute();
        shown += std::string(Diagnostics::recordMap(**member)[Names::ATTR_NAME_VALUE].toString().view()) + ":";
        ++member;
        shown += std::string(Diagnostics::recordMap(**member)[Names::ATTR_NAME_VALUE].toString().view()) + ";";
    }
    return shown;
}

std::string headerOf(const DumpRecord& structure)
{
    return std::string(Diagnostics::recordMap(**structure->BeginAttribute())[Names::ATTR_NAME_VALUE].toString().view());
}

// Works on its own copy and changes only the announced length, so the announced length and the
// bytes really sent can disagree.
Bytes withModeDataLength(Bytes reply, std::uint16_t length)
{
    reply[0] = static_cast<std::uint8_t>(length >> 8);
    reply[1] = static_cast<std::uint8_t>(length);
    return reply;
}

// A reply whose last page runs past the end of the buffer.
Bytes pageAcrossTheBufferEnd()
{
    // This length announces 65537 bytes, more than the 64512-byte buffer, so the buffer's end has
    // to stop the walk.
    Bytes reply = header(0xFFFF, 0);
    // A page 0x02 of no bytes, then empty pages of zeros up to the last one.
    reply.resize(64512 - 4, 0);
    reply[8] = 0x02;
    reply[9] = 0x00;
    // The zeros from offset 10 to 64507 are 64498 bytes, an even number, so two-byte empty pages
    // lead the walk exactly to this page at 64508. It announces 16 bytes and would end at 64526,
    // past 64512.
    reply.insert(reply.end(), {0x03, 0x10, 0xAA, 0xBB});
    return reply;
}

class ModeSensePageWalk : public ModeSensePagesDump, public ::testing::WithParamInterface<PageWalkCase> {};

TEST_P(ModeSensePageWalk, KeepsThePagesThatLieWhollyWithinTheReply)
{
    const PageWalkCase& c = GetParam();
    dump(ScriptedReply::withData(c.reply));
    // Stops the test here if nothing was published, because the next line dereferences the first
    // child.
    ASSERT_EQ(TestSupport::childCount(parent), 1u) << c.title;
    const DumpRecord structure = *parent->BeginAttribute();
    EXPECT_EQ(pagesOf(structure), c.pages) << c.title;
    EXPECT_EQ(headerOf(structure), c.header) << c.title;
}

// Codes 0x08 and 0x48 share page number 0x08. Length 9 covers 11 bytes, the header and the first
// 3-byte page, so page 0x0A is left out. Length 13 covers 15 bytes, four more than were sent;
// those zeros read as two empty pages numbered 0, of which one is kept. Tests are named by index
// because googletest names cannot hold the spaces in the titles.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModeSensePageWalk,
    ::testing::Values(
        PageWalkCase{"a page code twice keeps the later page",
                     modeReply({}, {page(0x08, {0x01}), page(0x48, {0x02})}), "0x08:0x48 0x01 0x02;",
                     "0x00 0x0C 0x00 0x10 0x00 0x00 0x00 0x00"},
        PageWalkCase{"a page past the mode data length is dropped",
                     withModeDataLength(modeReply({}, {page(0x01, {0xC0}), page(0x0A, {0x01, 0x02, 0x03})}), 9),
                     "0x01:0x01 0x01 0xC0;", "0x00 0x09 0x00 0x10 0x00 0x00 0x00 0x00"},
        PageWalkCase{"a mode data length past the reply reads the cleared buffer",
                     withModeDataLength(modeReply({}, {page(0x01, {0xC0})}), 13),
                     "0x00:0x00 0x00;0x01:0x01 0x01 0xC0;", "0x00 0x0D 0x00 0x10 0x00 0x00 0x00 0x00"},
        PageWalkCase{"a page across the buffer's end is dropped", pageAcrossTheBufferEnd(), "0x00:0x00 0x00;0x02:0x02 0x00;",
                     "0xFF 0xFF 0x00 0x10 0x00 0x00 0x00 0x00"}),
    [](const ::testing::TestParamInfo<PageWalkCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ModeSensePagesDump, ABlockDescriptorJoinsTheHeader)
{
    dump(ScriptedReply::withData(modeReply(BLOCK_DESCRIPTOR, {page(0x01, {0xC0})})));
    // The descriptor bytes follow the eight header bytes in the same member. The length is 6 + 8 +
    // 3 = 17, or 0x11.
    EXPECT_EQ(headerOf(*parent->BeginAttribute()),
              "0x00 0x11 0x00 0x10 0x00 0x00 0x00 0x08 0x00 0x01 0x02 0x03 0x00 0x00 0x02 0x00");
}

struct RefusedCase {
    const char* title;
    Bytes reply;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.title; }

class RefusedModeReply : public ModeSensePagesDump, public ::testing::WithParamInterface<RefusedCase> {};

// The device reported nothing wrong: the error record shows zeros.
TEST_P(RefusedModeReply, LeavesAnErrorRecordOfZeros)
{
    const RefusedCase& c = GetParam();
    EXPECT_EQ(dump(ScriptedReply::withData(c.reply)), "STRUCTURE NAME=MODE_SENSE_10\n"
                                                      "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                                                      "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                                                      "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                                                      "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                                                      "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n")
        << c.title;
}

// Length 6 ends right after the 8-byte header, and the third reply ends right after its
// descriptor, so neither has room for a page. In the last one the pages would start at 8 + 64510 =
// 64518, beyond the 64512-byte buffer.
INSTANTIATE_TEST_SUITE_P(Replies, RefusedModeReply,
                         ::testing::Values(RefusedCase{"no reply", {}},
                                           RefusedCase{"a header without pages", header(6, 0)},
                                           RefusedCase{"block descriptors without pages", modeReply(BLOCK_DESCRIPTOR, {})},
                                           RefusedCase{"block descriptors past the buffer", header(0xFFFF, 64510)}));

// An underrun is a reply cut short: its error record, not an empty structure.
TEST_F(ModeSensePagesDump, AnUnderrunGivesItsErrorRecord)
{
    // Only the command status tells this reply from a good one, so it must show up as
    // wCommandStatus 0x0002 while the SCSI status and sense fields stay zero.
    ScriptedReply underrun;
    underrun.commandStatus = 2;
    underrun.result = true;
    EXPECT_EQ(dump(underrun), "STRUCTURE NAME=MODE_SENSE_10\n"
                              "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0002\n"
                              "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                              "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                              "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                              "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
}

TEST_F(ModeSensePagesDump, AFailedReadLeavesOnlyTheErrorRecord)
{
    ScriptedReply failure = ScriptedReply::checkCondition(0x05, 0x24);
    // A well-formed page comes with the failure, so the test proves that data is not published
    // once the command has failed.
    failure.data = modeReply({}, {page(0x01, {0xC0})});
    EXPECT_EQ(dump(failure), "STRUCTURE NAME=MODE_SENSE_10\n"
                             "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                             "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                             "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                             "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
                             "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
    EXPECT_EQ(TestSupport::childCount(parent), 1u);
}

} // namespace
