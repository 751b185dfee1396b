/*
 * Tests the dumps of the SCSI vital product data pages 0x80 (serial number) and 0x83 (device
 * identification). A test queues replies on a scripted device, calls a dump function with a parent
 * record, and then inspects the records added below that parent, mostly as indented text. Replies
 * are used in the order they were queued, so the script must follow the order of the dump calls.
 * The cases cover the commands sent, page lengths that disagree with the data, the walk over the
 * descriptors, failed reads and the stored value types.
 */
#include "diagnostics/VitalProductDataDumps.h"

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

// Builds the four-byte page header followed by the serial. The page length is passed separately
// from the text so that a case can claim more or fewer bytes than it delivers.
Bytes serialNumberPage(std::uint8_t pageLength, const std::string& serial)
{
    Bytes reply(serial.begin(), serial.end());
    reply.insert(reply.begin(), {0x00, 0x80, 0x00, pageLength});
    return reply;
}

// A device identification page holding the descriptors; the page length counts them unless
// one is given.
Bytes identificationPage(const std::vector<Bytes>& descriptors, int pageLength = -1, std::uint8_t pageCode = 0x83)
{
    Bytes body;
    for (const Bytes& descriptor : descriptors)
        body.insert(body.end(), descriptor.begin(), descriptor.end());
    // A negative length means "count the descriptors"; a given one is written as it is, even if it
    // contradicts the body. The length goes into a single byte and the byte before it stays zero,
    // so a counted body must not exceed 255 bytes.
    const auto length = static_cast<std::uint8_t>(pageLength < 0 ? body.size() : pageLength);
    body.insert(body.begin(), {0x00, pageCode, 0x00, length});
    return body;
}

// Puts a four-byte header before the identifier, with the identifier's length in the last header
// byte. An eight-byte name thus makes a descriptor of 12 bytes, and an empty one still takes four.
Bytes descriptor(std::uint8_t byte0, std::uint8_t byte1, const Bytes& identifier)
{
    Bytes bytes = identifier;
    bytes.insert(bytes.begin(), {byte0, byte1, 0x00, static_cast<std::uint8_t>(identifier.size())});
    return bytes;
}

const Bytes NAME = {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};

class VitalProductDataDumps : public ::testing::Test {
protected:
    // Joins the text of the parent's children and leaves out the parent itself, so expected
    // strings start at the page's own structure record.
    std::string dumped() const
    {
        std::string tree;
        for (auto child = parent->BeginAttribute(); child != parent->EndAttribute(); ++child)
            tree += TestSupport::treeText(*child);
        return tree;
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    TestSupport::ScriptedSCSIDevice device;
};

// Byte 1 of the command asks for a vital product data page, byte 2 names it and bytes 3 and 4 hold
// the allocation length. That length must agree with the size of the data buffer in the request:
// 0xFF is 255 and 0x9D is 157.
TEST_F(VitalProductDataDumps, EachPageIsOneInquiryOfItsAllocationLength)
{
    Diagnostics::dumpVPDPage80(device, parent);
    Diagnostics::dumpVPDPage83(device, parent);
    // Stops the test if a command is missing, because the lines below index both entries.
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].cdb, (Bytes{0x12, 0x01, 0x80, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(device.sent[0].request.dataLength, 255u);
    EXPECT_EQ(device.sent[1].cdb, (Bytes{0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}));
    EXPECT_EQ(device.sent[1].request.dataLength, 157u);
}

struct SerialCase {
    const char* title;
    Bytes reply;
    std::string tree;
};

void PrintTo(const SerialCase& c, std::ostream* out) { *out << c.title; }

class SerialNumberPage : public VitalProductDataDumps, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialNumberPage, ShowsThePageLengthBytesAsTheyAre)
{
    const SerialCase& c = GetParam();
    device.script.add(ScriptedReply::withData(c.reply));
    Diagnostics::dumpVPDPage80(device, parent);
    EXPECT_EQ(dumped(), c.tree) << c.title;
}

// The size is a parameter of its own because the record reports the page length from the reply,
// which may differ from the number of bytes shown.
std::string serialTree(const std::string& size, const std::string& value)
{
    return "STRUCTURE NAME=VPD_PAGE_80\n  MEMBER NAME=bProductSerialNumber SIZE=" + size + " TYPE=char [] VALUE=" + value +
           "\n";
}

// The value follows the page length, not the text: length 0 hides "IGNORED", and length 6 with
// "XY" shows four zero bytes from the cleared buffer. Blanks and zeros are not trimmed; the tree
// text writes a zero as a backslash and a 0. With length 255 the 255-byte buffer has room for 251
// characters after its header, yet the size still reads 255.
INSTANTIATE_TEST_SUITE_P(
    Replies, SerialNumberPage,
    ::testing::Values(
        SerialCase{"trailing blanks and zeros", serialNumberPage(8, std::string("AB12  \0\0", 8)),
                   serialTree("8", "AB12  \\0\\0")},
        SerialCase{"an empty page", serialNumberPage(0, "IGNORED"), serialTree("0", "")},
        SerialCase{"a reply shorter than its page length", serialNumberPage(6, "XY"),
                   serialTree("6", "XY\\0\\0\\0\\0")},
        SerialCase{"a page length past the buffer", serialNumberPage(255, std::string(251, 'S')),
                   serialTree("255", std::string(251, 'S'))}),
    [](const ::testing::TestParamInfo<SerialCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(VitalProductDataDumps, PublishesEachIdentificationDescriptorInReplyOrder)
{
    // The upper bits of the header bytes must be split off: 0x61 gives code set 1, and 0x93 gives
    // type 3 from its low four bits and association 1 from the two bits above. The descriptors
    // take 12 + 12 + 4 = 28 bytes, which just reaches the shortest page that is read.
    device.script.add(ScriptedReply::withData(
        identificationPage({descriptor(0x01, 0x03, NAME), descriptor(0x61, 0x93, NAME), descriptor(0x61, 0x94, {})})));
    Diagnostics::dumpVPDPage83(device, parent);
    const std::string name = "0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78";
    // Builds the expected text of one descriptor. The identifier's SIZE is 124 whatever its real
    // length, while its VALUE stops after the bytes that the length member counts. The offset is 0
    // for each instance.
    const auto instance = [](const char* codeSet, const char* type, const char* association, const char* length,
                             const std::string& identifier) {
        return std::string("    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n") +
               "      MEMBER NAME=bCodeSet SIZE=1 TYPE=BYTE VALUE=" + codeSet + "\n" +
               "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=" + type + "\n" +
               "      MEMBER NAME=bAssociation SIZE=1 TYPE=BYTE VALUE=" + association + "\n" +
               "      MEMBER NAME=bIdentifierLength SIZE=1 TYPE=BYTE VALUE=" + length + "\n" +
               "      MEMBER NAME=bIdentifier SIZE=124 TYPE=BYTE [] VALUE=" + identifier + "\n";
    };
    EXPECT_EQ(dumped(), "STRUCTURE NAME=VPD_PAGE_83\n"
                        "  MEMBER_STRUCTURE NAME=array TYPE=DEVICE_IDENTIFICATION []\n" +
                            instance("0x01", "0x03", "0x00", "0x08", name) +
                            instance("0x01", "0x03", "0x01", "0x08", name) +
                            instance("0x01", "0x04", "0x01", "0x00", ""));
}

struct DescriptorWalkCase {
    const char* title;
    Bytes reply;
    std::size_t instances;
};

void PrintTo(const DescriptorWalkCase& c, std::ostream* out) { *out << c.title; }

class IdentificationWalk : public VitalProductDataDumps, public ::testing::WithParamInterface<DescriptorWalkCase> {};

// A rejected page still leaves its structure and an array record, just without instances, so the
// count can be taken in the same way for all cases.
TEST_P(IdentificationWalk, TakesOnlyDescriptorsWithinThePageAndTheBuffer)
{
    const DescriptorWalkCase& c = GetParam();
    device.script.add(ScriptedReply::withData(c.reply));
    Diagnostics::dumpVPDPage83(device, parent);
    ASSERT_EQ(TestSupport::childCount(parent), 1u) << c.title;
    // Goes from the parent to the page's structure and on to its first child, the array whose
    // children are the descriptors.
    const DumpRecord array = *(*parent->BeginAttribute())->BeginAttribute();
    EXPECT_EQ(TestSupport::childCount(array), c.instances) << c.title;
}

// A descriptor of 28 bytes, as long as the shortest page that is read.
const Bytes LONG_NAME(24, 0x11);

// The walk ends at the page length or at the end of the 157-byte buffer, whichever comes first.
// The 204-byte second descriptor starts at offset 32 and would end at 236, so it is left out. In
// the last case the header and first descriptor use 32 bytes; the remaining 125 zero bytes read as
// 31 empty four-byte descriptors, which makes 32 instances.
INSTANTIATE_TEST_SUITE_P(
    Replies, IdentificationWalk,
    ::testing::Values(
        DescriptorWalkCase{"another page", identificationPage({descriptor(1, 3, LONG_NAME), descriptor(1, 3, NAME)}, -1, 0x80), 0},
        DescriptorWalkCase{"a page of 27 bytes", identificationPage({descriptor(1, 3, LONG_NAME)}, 27), 0},
        DescriptorWalkCase{"a page of 28 bytes", identificationPage({descriptor(1, 3, LONG_NAME)}, 28), 1},
        DescriptorWalkCase{"a page length that ends before the last descriptor",
                           identificationPage({descriptor(1, 3, LONG_NAME), descriptor(1, 3, NAME)}, 28), 1},
        DescriptorWalkCase{"a descriptor past the buffer",
                           identificationPage({descriptor(1, 3, LONG_NAME), descriptor(1, 3, Bytes(200, 0x22))}, 255), 1},
        // The cleared buffer after the reply reads as empty descriptors up to its end.
        DescriptorWalkCase{"a page length past the reply's bytes",
                           identificationPage({descriptor(1, 3, LONG_NAME)}, 255), 32}),
    [](const ::testing::TestParamInfo<DescriptorWalkCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(VitalProductDataDumps, AFailedSerialNumberReadDoesNotKeepTheIdentificationPageFromFollowing)
{
    // The first reply answers the page 0x80 read and the second the page 0x83 read; 0x05 and 0x24
    // come back as the sense key and ASC in the error records.
    device.script.add(ScriptedReply::checkCondition(0x05, 0x24));
    device.script.add(ScriptedReply::withData(identificationPage({descriptor(1, 3, LONG_NAME)})));
    Diagnostics::dumpVPDPage80(device, parent);
    Diagnostics::dumpVPDPage83(device, parent);
    const std::string tree = dumped();
    // Compares just the part before the second page's structure. Without that structure the whole
    // text would be taken and could still match, so the search for an instance below is what
    // proves that the second page was read.
    EXPECT_EQ(tree.substr(0, tree.find("STRUCTURE NAME=VPD_PAGE_83")),
              "STRUCTURE NAME=VPD_PAGE_80\n"
              "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
              "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
              "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
              "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
              "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
    EXPECT_NE(tree.find("MEMBER_STRUCTURE_INSTANCE"), std::string::npos) << tree;
}

// When the transport fails there is no SCSI status or sense data to show, so a single low-level
// status takes the place of the array.
TEST_F(VitalProductDataDumps, AFailedIdentificationReadLeavesOnlyTheErrorRecord)
{
    device.script.add(ScriptedReply::transportFailure(0x80000005));
    Diagnostics::dumpVPDPage83(device, parent);
    EXPECT_EQ(dumped(), "STRUCTURE NAME=VPD_PAGE_83\n  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000005\n");
}

// Checks the types held inside the values, which the text comparisons cannot tell apart: GetAs
// gives null when the value holds another type. Sizes must be unsigned char, and the offset,
// present on the instance but not on its members, unsigned int.
TEST_F(VitalProductDataDumps, HoldsTheSizesAsBytes)
{
    device.script.add(ScriptedReply::withData(serialNumberPage(4, "SN01")));
    device.script.add(ScriptedReply::withData(identificationPage({descriptor(1, 3, LONG_NAME)})));
    Diagnostics::dumpVPDPage80(device, parent);
    Diagnostics::dumpVPDPage83(device, parent);
    const DumpRecord serial = *(*parent->BeginAttribute())->BeginAttribute();
    EXPECT_NE(Diagnostics::recordMap(*serial)[Names::ATTR_NAME_SIZE].GetAs<unsigned char>(), nullptr);
    // The second child of the parent is page 0x83, because its dump ran second.
    const DumpRecord identification = *std::next(parent->BeginAttribute());
    const DumpRecord instance = *(*identification->BeginAttribute())->BeginAttribute();
    EXPECT_NE(Diagnostics::recordMap(*instance)[Names::ATTR_NAME_OFFSET].GetAs<unsigned int>(), nullptr);
    for (auto member = instance->BeginAttribute(); member != instance->EndAttribute(); ++member) {
        // A local map keeps the iterators from find and end in the same container, so that they
        // may be compared.
        const AttributeMap map = Diagnostics::recordMap(**member);
        EXPECT_NE(map.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned char>(), nullptr);
        EXPECT_EQ(map.find(Names::ATTR_NAME_OFFSET), map.end());
    }
}

} // namespace
