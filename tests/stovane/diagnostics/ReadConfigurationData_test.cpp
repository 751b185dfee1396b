/*
 * Runs the configuration data read against an emulated controller and checks what it publishes:
 * which drives share a copy of their area, in what record form, and which reads were sent to get
 * it. A test adds drives to ConfigurationRig, run() registers the Identify Controller answer and
 * performs the operation, and the rig's read handler serves blocks from the drives' bytes while
 * logging them. copiesOf() flattens the published record tree into Copy values that compare
 * directly with expected ones. The tests of the owner's place and of availability need no emulated
 * commands and call the place functions and the operation's filter directly.
 */
#include "diagnostics/ReadConfigurationData.h"

#include "DumpTreeText.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "core/PrivateAttributeSource.h"
#include "diagnostics/ConfigurationArea.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Reasons = Interface::MAVEMod::UnavailableOperationReason;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using ReadsTest::Bytes;
using ReadsTest::StubReply;

constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
// READ(10) carries a 32-bit block address and a 16-bit count, READ(16) a 64-bit address and a
// 32-bit count; the read plan cases check which of the two is chosen.
constexpr std::uint8_t READ_10 = 0x28;
constexpr std::uint8_t READ_16 = 0x88;
constexpr std::size_t BLOCK = 512;
// Drive n gets the handle 0x6000 + n, so the rig can turn a handle back into a drive number by
// subtraction.
constexpr IMHandle FIRST_DRIVE_HANDLE = 0x6000;

// An area image of the given blocks: the drive byte, the current signature, a text, and the
// closing per-drive word.
Bytes areaBytes(std::size_t blocks, const std::string& text, std::uint8_t driveByte = 0x11, std::uint16_t closing = 0x2233,
                const std::string& signature = "NADR_RIS", std::size_t signatureAt = 8)
{
    // The rest stays zero, so two areas built with the same arguments are equal byte for byte. The
    // text is copied without a bounds check and must fit between byte 16 and the closing word.
    Bytes bytes(blocks * BLOCK, 0);
    bytes[0] = driveByte;
    // An eight-character signature at byte 8 ends right where the text begins at 16, so neither
    // overwrites the other.
    std::memcpy(bytes.data() + signatureAt, signature.data(), signature.size());
    std::memcpy(bytes.data() + 16, text.data(), text.size());
    // The closing word is stored low byte first in the last two bytes of the whole area: 0x2233
    // gives 0x33, then 0x22. In an area of several blocks it lies in the last block, not in the
    // first.
    bytes[bytes.size() - 2] = static_cast<std::uint8_t>(closing & 0xFF);
    bytes[bytes.size() - 1] = static_cast<std::uint8_t>(closing >> 8);
    return bytes;
}

// The image the reader makes of the area bytes: the per-drive bytes cleared.
Bytes imageOf(Bytes bytes)
{
    // Three bytes are cleared: the drive byte at 0 and both halves of the closing word. Areas that
    // differ nowhere else give equal images, which is what puts their drives into one group.
    bytes[0] = 0;
    bytes[bytes.size() - 1] = 0;
    bytes[bytes.size() - 2] = 0;
    return bytes;
}

// Writes the bytes in the form of the published buffer value, for example "0x05 0x00", with a
// space between bytes but none at either end.
std::string hexOf(const Bytes& bytes)
{
    std::string text;
    // The longest piece is a space and four characters, six bytes with the terminator, so eight
    // are enough.
    char digits[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%s0x%02X", i == 0 ? "" : " ", bytes[i]);
        text += digits;
    }
    return text;
}

// One drive of the rig: its place in the drive-present map, whether it has a device in the
// tree, its Identify Physical Drive answer and the area bytes its blocks hold from the area's
// first block on.
struct RigDrive {
    // Has no default, so each test names its drive; the designated initializers in the tests must
    // keep the order of the members here.
    std::uint16_t number;
    bool inTree = true;
    // Serves twice: it is reported in the Identify Physical Drive answer, and the rig subtracts it
    // from a read's block number to find the place in the area bytes.
    std::uint64_t start = 1000;
    // The length the drive reports, which need not match the size of the area bytes. Zero means
    // the drive gives no length, and the place then follows from the owner's name.
    std::uint32_t blocks = 1;
    Bytes area = {};
    bool identifyFails = false;
    // Reads of the block number give this reply (a failure, or a short one).
    std::map<std::uint64_t, StubReply> readFaults = {};
};

// A controller with drives whose areas the emulated drives serve from their bytes: every
// command is recorded.
class ConfigurationRig {
public:
    // The default controller name has no area place of its own, so a drive that reports zero
    // blocks stays without an area unless a test passes another name.
    explicit ConfigurationRig(std::uint16_t maxPhysical = 128, const char* name = Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN)
        : tree(true, 32, maxPhysical)
    {
        ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, name);
        identify.assign(512, 0);
        // The handler captures this, so a rig must stay where it was constructed; a copied or
        // moved rig would leave the handler pointing at the old object.
        stub.scsi = [this](IMHandle handle, const Bytes& cdb) { return read(handle, cdb); };
    }

    // Registers the drive in three places: the rig's own map, the drive-present bits and the
    // answer to Identify Physical Drive. A drive with inTree false still gets its bit and its
    // answer, so the controller names a drive that has no device.
    void add(const RigDrive& drive)
    {
        drives[drive.number] = drive;
        presentBit(drive.number);
        if (drive.inTree)
            tree.addPhysicalDrive(drive.number, FIRST_DRIVE_HANDLE + drive.number);
        PHYSICAL_DRIVE_STATUS reply{};
        reply.qwRISStartingLBA = drive.start;
        reply.dwRISSize = drive.blocks;
        StubReply answer;
        answer.data = ReadsTest::bytesOf(reply);
        if (drive.identifyFails)
            answer = StubReply::checkCondition(4, 0x44);
        // The answer is tied to the drive by its number in the top byte of a 32-bit value: drive 5
        // gives 0x05000000. Only the low eight bits of the number go in, so drives 256 apart would
        // give the same value.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE, answer, ReadsTest::ControllerStub::ANY,
                    static_cast<std::uint32_t>(drive.number & 0xFF) << 24);
    }

    // Sets the drive's bit in the fixed map, or at the extended map's offset when given.
    void presentBit(std::uint16_t number, std::size_t mapOffset = 54) { identify.at(mapOffset + number / 8) |= 1u << (number % 8); }

    Core::OperationReturn run()
    {
        // Registered here rather than in the constructor, because tests go on changing the
        // identify bytes through add() or directly until they run. A change made after this call
        // comes too late.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER, identify);
        return ReadsTest::perform(*tree.controller, new Operations::ReadConfigurationData);
    }

    // The reads each drive received: operation code, first block and block count.
    struct Read {
        std::uint8_t opcode;
        std::uint64_t block;
        std::uint32_t count;
        // Lets a whole list of reads be compared with the expected plan in one assertion, order
        // included.
        bool operator==(const Read&) const = default;
    };
    // A drive without an entry received no read. Tests use count() for that check, since indexing
    // the map would itself create an empty entry.
    std::map<std::uint16_t, std::vector<Read>> reads;

    Bytes identify;
    std::map<std::uint16_t, RigDrive> drives;
    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;

private:
    // Decodes a read, logs it, then answers with the drive's fault for that block or with the
    // bytes of its area. Other operation codes get no reply from here and are not logged, so the
    // log holds reads only.
    std::optional<StubReply> read(IMHandle handle, const Bytes& cdb)
    {
        const auto number = static_cast<std::uint16_t>(handle - FIRST_DRIVE_HANDLE);
        Read sent{cdb[0], 0, 0};
        if (cdb[0] == READ_10) {
            // Address and count are big-endian in the command: bytes 2 to 5 of 00 00 08 00 give
            // block 2048, and bytes 7 and 8 of 00 08 give eight blocks.
            sent.block = std::uint64_t{cdb[2]} << 24 | std::uint64_t{cdb[3]} << 16 | std::uint64_t{cdb[4]} << 8 | cdb[5];
            sent.count = static_cast<std::uint32_t>(cdb[7] << 8 | cdb[8]);
        } else if (cdb[0] == READ_16) {
            for (int i = 2; i < 10; ++i)
                sent.block = sent.block << 8 | cdb[i];
            for (int i = 10; i < 14; ++i)
                sent.count = sent.count << 8 | cdb[i];
        } else {
            return std::nullopt;
        }
        // Logged before the fault lookup, so a read that fails counts as sent. The failed read
        // tests rely on this when they count one read more than the successful ones.
        reads[number].push_back(sent);
        const RigDrive& drive = drives.at(number);
        // Faults are keyed by the first block of a read. With reads of eight from block 64, a
        // fault at 72 hits the second read, while one at 73 would never match.
        if (const auto fault = drive.readFaults.find(sent.block); fault != drive.readFaults.end())
            return fault->second;
        StubReply reply;
        // The offset is relative to the drive's first block: block 72 of an area starting at 64
        // begins at byte 4096. The copy is not bounds-checked, so a test's area bytes must cover
        // each block that will be read.
        const std::size_t from = static_cast<std::size_t>(sent.block - drive.start) * BLOCK;
        reply.data.assign(drive.area.begin() + static_cast<std::ptrdiff_t>(from),
                          drive.area.begin() + static_cast<std::ptrdiff_t>(from + sent.count * BLOCK));
        return reply;
    }
};

// Gives a null record when the result has no diagnostic data or holds it as another type; callers
// test for that before they dereference it.
DumpRecord diagnosticData(const Core::OperationReturn& result)
{
    const Core::AttributeValue value = result.GetValue(Records::ATTR_NAME_DIAGNOSTIC_DATA);
    const DumpRecord* record = value.GetAs<DumpRecord>();
    return record != nullptr ? *record : DumpRecord();
}

std::string keyText(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(key);
    return found == map.end() ? "<none>" : std::string(found->second.toString().c_str());
}

// What one published copy says: its drives by their index records, its signature, and its
// buffer's size and text.
struct Copy {
    std::vector<std::string> drives;
    std::string deviceNumbers;
    std::string signature = "<none>";
    std::string bufferSize;
    std::string buffer;
    // Comparing whole copies also checks the order of the drives and, in a vector of copies, the
    // order of the groups.
    bool operator==(const Copy&) const = default;
};

// Leaves out the buffer text, since one block alone takes 2559 characters and would bury the rest
// of a failure message. Two copies that print alike can therefore still differ in their buffers.
void PrintTo(const Copy& copy, std::ostream* out)
{
    *out << "{" << copy.deviceNumbers << " / " << copy.signature << " / " << copy.bufferSize << "}";
}

// Reads the structures in the order they were published, so the result shows the order of the
// groups as well. A result without a record and one with an empty record both give an empty list;
// tests that must tell them apart look at the record itself.
std::vector<Copy> copiesOf(const Core::OperationReturn& result)
{
    std::vector<Copy> copies;
    const DumpRecord data = diagnosticData(result);
    if (!data)
        return copies;
    for (auto structure = data->BeginAttribute(); structure != data->EndAttribute(); ++structure) {
        Copy copy;
        const DumpRecord numbers = Diagnostics::findStructureMember(*structure, "wDeviceNumber");
        copy.deviceNumbers = keyText(numbers, Records::ATTR_NAME_VALUE);
        // The drive numbers come from the index records below the member, a second source beside
        // the member's own value, so a test sees whether the two agree.
        for (auto index = numbers->BeginAttribute(); index != numbers->EndAttribute(); ++index)
            copy.drives.push_back(keyText(*index, Records::ATTR_NAME_VALUE));
        const DumpRecord signature = Diagnostics::findStructureMember(*structure, "sRISSignature");
        if (signature->BeginAttribute() != signature->EndAttribute() || keyText(signature, Records::ATTR_NAME_NAME) != "<none>")
            copy.signature = keyText(signature, Records::ATTR_NAME_VALUE);
        const DumpRecord buffer = Diagnostics::findStructureMember(*structure, "bBuffer");
        copy.bufferSize = keyText(buffer, Records::ATTR_NAME_SIZE);
        copy.buffer = keyText(buffer, Records::ATTR_NAME_VALUE);
        copies.push_back(copy);
    }
    return copies;
}

// The group of drives without a copy still has a buffer member, of size 0 and with an empty value,
// but no signature member.
Copy notLocated(std::vector<std::string> drives, std::string deviceNumbers)
{
    return Copy{std::move(drives), std::move(deviceNumbers), "<none>", "0", ""};
}

// The size is expected in bytes and the image in the reader's form, so callers pass their area
// bytes through imageOf() first.
Copy copyOf(std::vector<std::string> drives, std::string deviceNumbers, const Bytes& image, std::string signature = "NADR_RIS")
{
    return Copy{std::move(drives), std::move(deviceNumbers), std::move(signature), std::to_string(image.size()), hexOf(image)};
}

TEST(ReadConfigurationData, GroupsTheDrivesByTheirCopiesLastNewCopyFirst)
{
    ConfigurationRig rig;
    // Drives 0 and 2 hold the same text and differ only in their per-drive bytes, so they must
    // share a group; drive 1 differs in the text itself.
    const Bytes copyA = areaBytes(1, "generation 7", 0x00, 0x0101);
    const Bytes copyADrive2 = areaBytes(1, "generation 7", 0x02, 0x0303);
    const Bytes copyB = areaBytes(1, "generation 6", 0x01, 0x0202);
    rig.add({.number = 0, .area = copyA});
    rig.add({.number = 1, .area = copyB});
    rig.add({.number = 2, .area = copyADrive2});
    rig.add({.number = 3, .inTree = false});

    const Core::OperationReturn result = rig.run();
    EXPECT_TRUE(result.IsSuccess());
    // Drive 3, which has no device, heads the list in the group without a copy. Drive 1's copy
    // turned up after that of drive 0, so it comes before it, and drive 2 joins the older group
    // without moving it.
    EXPECT_EQ(copiesOf(result), (std::vector<Copy>{notLocated({"3"}, "0x0003"), copyOf({"1"}, "0x0001", imageOf(copyB)),
                                                   copyOf({"0", "2"}, "0x0000 0x0002", imageOf(copyA))}));
    EXPECT_EQ(rig.reads.count(3), 0u);
}

TEST(ReadConfigurationData, PublishesEachCopyInTheRecordForm)
{
    ConfigurationRig rig;
    const Bytes area = areaBytes(1, "x", 0x05, 0x0405);
    rig.add({.number = 5, .area = area});
    const DumpRecord data = diagnosticData(rig.run());
    ASSERT_TRUE(data);
    // Compares the full tree text, so names, sizes, types and the order of the members are fixed
    // here. The device number member has size 2 for one drive, a single WORD, and the buffer shows
    // byte 0 and the last two bytes cleared.
    EXPECT_EQ(TestSupport::treeText(data),
              "DIAGNOSTIC_DATA\n"
              "  STRUCTURE NAME=CONFIGURATION_DATA\n"
              "    MEMBER NAME=wDeviceNumber SIZE=2 TYPE=WORD [] VALUE=0x0005\n"
              "      INDEX ASSOCIATION={DEVICE_NUMBER=5} VALUE=5\n"
              "    MEMBER NAME=sRISSignature SIZE=8 TYPE=char [] VALUE=NADR_RIS\n"
              "    MEMBER NAME=bBuffer SIZE=512 TYPE=BYTE [] VALUE=" +
                  hexOf(imageOf(area)) + "\n");
}

TEST(ReadConfigurationData, PublishesAnEmptyRecordWhenNoDriveIsPresent)
{
    ConfigurationRig rig;
    const Core::OperationReturn result = rig.run();
    EXPECT_TRUE(result.IsSuccess());
    const DumpRecord data = diagnosticData(result);
    // Success with an empty record is expected here, in contrast to the failed Identify Controller
    // below, where the record is absent altogether.
    ASSERT_TRUE(data);
    EXPECT_EQ(TestSupport::childCount(data), 0u);
}

TEST(ReadConfigurationData, AFailedIdentifyControllerEndsTheReadWithItsErrorAndNoRecord)
{
    ConfigurationRig rig;
    rig.add({.number = 0, .area = areaBytes(1, "a")});
    rig.identify.clear();
    rig.stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER, StubReply::checkCondition(5, 0x24));
    // Performs the operation directly, because the rig's run() would register its identify bytes
    // as the answer to the same command.
    const Core::OperationReturn result = ReadsTest::perform(*rig.tree.controller, new Operations::ReadConfigurationData);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_FALSE(result.HasAttribute(Records::ATTR_NAME_DIAGNOSTIC_DATA));
    EXPECT_TRUE(result.HasAttribute(Interface::MAVEMod::OperationReturn::ATTR_NAME_SCSI_STATUS));
    // No drive was asked for its area although one was added, so the operation ended at the first
    // command.
    EXPECT_TRUE(rig.stub.sentWith(IDENTIFY_PHYSICAL_DRIVE).empty());
}

// How an area is read, by its place and length.
struct ReadPlanCase {
    const char* title;
    std::uint64_t start;
    std::uint32_t blocks;
    std::vector<ConfigurationRig::Read> expected;
};

void PrintTo(const ReadPlanCase& c, std::ostream* out) { *out << c.title; }

// The expected plan for an area read block by block: start 300 and 12 blocks give twelve reads of
// one block, from 300 to 311.
std::vector<ConfigurationRig::Read> oneBlockReads(std::uint8_t opcode, std::uint64_t start, std::uint32_t blocks)
{
    std::vector<ConfigurationRig::Read> reads;
    for (std::uint32_t i = 0; i < blocks; ++i)
        reads.push_back({opcode, start + i, 1});
    return reads;
}

// Each read is given as eight blocks, so the length must be a multiple of eight; twelve would
// yield two reads and claim sixteen blocks.
std::vector<ConfigurationRig::Read> eightBlockReads(std::uint64_t start, std::uint32_t blocks)
{
    std::vector<ConfigurationRig::Read> reads;
    for (std::uint32_t i = 0; i < blocks; i += 8)
        reads.push_back({READ_10, start + i, 8});
    return reads;
}

class ConfigurationReadPlan : public ::testing::TestWithParam<ReadPlanCase> {};

TEST_P(ConfigurationReadPlan, ReadsTheAreaInItsBlockOrder)
{
    const ReadPlanCase& c = GetParam();
    ConfigurationRig rig;
    const Bytes area = areaBytes(c.blocks, "plan");
    rig.add({.number = 4, .start = c.start, .blocks = c.blocks, .area = area});
    const Core::OperationReturn result = rig.run();
    // The log is compared first with the exact plan; the published image then shows that the
    // pieces were joined in the right order.
    EXPECT_EQ(rig.reads[4], c.expected) << c.title;
    EXPECT_EQ(copiesOf(result), (std::vector<Copy>{copyOf({"4"}, "0x0004", imageOf(area))})) << c.title;
}

// Sixteen blocks go in eights and twelve go singly. Near 2^32 the end of the area decides the
// command as well as its start: 0xFFFFFFF0 plus 8 stays below and uses READ(10), while 0xFFFFFFFC
// plus 8 reaches 0x100000004 and uses READ(16).
INSTANTIATE_TEST_SUITE_P(
    Areas, ConfigurationReadPlan,
    ::testing::Values(ReadPlanCase{"sixteen blocks in two reads of eight", 2048, 16, {{READ_10, 2048, 8}, {READ_10, 2056, 8}}},
                      ReadPlanCase{"twelve blocks one at a time", 300, 12, oneBlockReads(READ_10, 300, 12)},
                      ReadPlanCase{"the longest area the reader takes", 4096, Diagnostics::MAX_CONFIGURATION_AREA_BLOCKS,
                                   eightBlockReads(4096, Diagnostics::MAX_CONFIGURATION_AREA_BLOCKS)},
                      ReadPlanCase{"an area from block 2^32 with READ(16)", 0x100000000ULL, 8, {{READ_16, 0x100000000ULL, 8}}},
                      ReadPlanCase{"an area below 2^32 with READ(10)", 0xFFFFFFF0ULL, 8, {{READ_10, 0xFFFFFFF0ULL, 8}}},
                      // READ(10) cannot name the blocks past 2^32 - 1, which its 32-bit field would wrap to 0.
                      ReadPlanCase{"an area across 2^32 with READ(16)", 0xFFFFFFFCULL, 8, {{READ_16, 0xFFFFFFFCULL, 8}}}));

// The copy's signature, by the bytes at the two signature places.
struct SignatureCase {
    const char* title;
    std::string atOne;
    std::string atEight;
    std::string signature; // "<none>": the copy has no signature record
};

void PrintTo(const SignatureCase& c, std::ostream* out) { *out << c.title; }

class ConfigurationSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(ConfigurationSignature, NamesTheFormatTheCopyCarries)
{
    const SignatureCase& c = GetParam();
    ConfigurationRig rig;
    Bytes area(BLOCK, 0);
    // The longest older signature has seven characters and fills bytes 1 to 7, so it ends just
    // before the current one at byte 8 and both can stand in one area.
    std::memcpy(area.data() + 1, c.atOne.data(), c.atOne.size());
    std::memcpy(area.data() + 8, c.atEight.data(), c.atEight.size());
    rig.add({.number = 0, .area = area});
    const std::vector<Copy> copies = copiesOf(rig.run());
    ASSERT_EQ(copies.size(), 1u) << c.title;
    EXPECT_EQ(copies[0].signature, c.signature) << c.title;
}

// When both places are filled, the one at byte 8 wins. The last two cases still expect one copy,
// only without a signature record, whereas a first block filled with 0x41 yields no copy at all.
INSTANTIATE_TEST_SUITE_P(
    Images, ConfigurationSignature,
    ::testing::Values(SignatureCase{"the current format", "", "NADR_RIS", "NADR_RIS"},
                      SignatureCase{"the current format over an older one", "TRIVANE", "NADR_RIS", "NADR_RIS"},
                      SignatureCase{"the first older format", "PELMOR", "", "PELMOR"},
                      SignatureCase{"the second older format", "TRIVANE", "", "TRIVANE"},
                      SignatureCase{"only the first character of the current format", "", "NOT_RIS!", "<none>"},
                      SignatureCase{"an older signature cut short", "PELM", "", "<none>"}));

TEST(ReadConfigurationData, DropsADriveWhoseFirstBlockCarriesNoSignature)
{
    ConfigurationRig rig;
    // Byte 0x41 fills both signature places, and no signature begins with that character.
    Bytes blank(2 * BLOCK, 0x41);
    rig.add({.number = 0, .blocks = 2, .area = blank});
    rig.add({.number = 1, .area = areaBytes(1, "kept")});
    const std::vector<Copy> copies = copiesOf(rig.run());
    // The drive is missing from the result entirely; it is not listed in the group of drives
    // without a copy either.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].drives, (std::vector<std::string>{"1"}));
    // The area has two blocks but only one read was sent, so the first block alone settled the
    // matter.
    EXPECT_EQ(rig.reads[0].size(), 1u);
}

// A drive whose area the controller does not give or the reader does not take is listed with
// the drives of no copy, and nothing is read from it.
struct UnreadAreaCase {
    const char* title;
    RigDrive drive;
};

void PrintTo(const UnreadAreaCase& c, std::ostream* out) { *out << c.title; }

class UnreadConfigurationArea : public ::testing::TestWithParam<UnreadAreaCase> {};

TEST_P(UnreadConfigurationArea, ListsTheDriveWithoutACopy)
{
    const UnreadAreaCase& c = GetParam();
    ConfigurationRig rig;
    rig.add(c.drive);
    const Core::OperationReturn result = rig.run();
    EXPECT_TRUE(result.IsSuccess()) << c.title;
    // The drive is listed, unlike one whose read fails later, which is in no group.
    EXPECT_EQ(copiesOf(result), (std::vector<Copy>{notLocated({"7"}, "0x0007")})) << c.title;
    EXPECT_EQ(rig.reads.count(7), 0u) << c.title;
}

// These drives have no area bytes, since none may be read. In the last case the start is 2^64 - 3,
// so adding 8 blocks in 64 bits wraps to 5 and a plain comparison of the end would miss it.
INSTANTIATE_TEST_SUITE_P(
    Drives, UnreadConfigurationArea,
    ::testing::Values(UnreadAreaCase{"no device in the tree", {.number = 7, .inTree = false}},
                      UnreadAreaCase{"Identify Physical Drive fails", {.number = 7, .identifyFails = true}},
                      UnreadAreaCase{"no area on a controller of no known kind", {.number = 7, .blocks = 0}},
                      UnreadAreaCase{"an area longer than the reader takes",
                                     {.number = 7, .blocks = Diagnostics::MAX_CONFIGURATION_AREA_BLOCKS + 1}},
                      UnreadAreaCase{"an area of the largest length", {.number = 7, .blocks = 0xFFFFFFFF}},
                      UnreadAreaCase{"an area past the last block number", {.number = 7, .start = ~0ULL - 2, .blocks = 8}}));

// A read that fails stops the area's reading, and the drive gives no copy: the blocks read
// before it are no copy of the area (the first failing gave an empty one).
struct FailedReadCase {
    const char* title;
    std::uint64_t failingBlock;
    StubReply reply;
    std::size_t blocksRead;
};

void PrintTo(const FailedReadCase& c, std::ostream* out) { *out << c.title; }

// A reply with one block of data where the read asked for eight, with a command status set to
// match.
StubReply shortReply()
{
    StubReply reply;
    reply.commandStatus = 2;
    reply.data.assign(BLOCK, 0x77);
    return reply;
}

class FailedConfigurationRead : public ::testing::TestWithParam<FailedReadCase> {};

TEST_P(FailedConfigurationRead, StopsAndGivesNoCopyOfTheDrive)
{
    const FailedReadCase& c = GetParam();
    ConfigurationRig rig;
    // The 24 blocks are read in three commands, at 64, 72 and 80, so the failing block of a case
    // must be one of these.
    RigDrive drive{.number = 2, .start = 64, .blocks = 24, .area = areaBytes(24, "three reads")};
    drive.readFaults[c.failingBlock] = c.reply;
    rig.add(drive);
    const Core::OperationReturn result = rig.run();
    EXPECT_TRUE(result.IsSuccess()) << c.title;
    EXPECT_TRUE(copiesOf(result).empty()) << c.title;
    // Eight blocks went through with each good read, and the failing one is logged too: 16 blocks
    // read before the failure make 16 / 8 + 1 = 3 reads, and nothing follows.
    EXPECT_EQ(rig.reads[2].size(), c.blocksRead / 8 + 1) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FailedConfigurationRead,
    ::testing::Values(FailedReadCase{"the second read fails", 72, StubReply::checkCondition(3, 0x11), 8},
                      FailedReadCase{"the last read fails", 80, StubReply::checkCondition(3, 0x11), 16},
                      FailedReadCase{"the second read ends short", 72, shortReply(), 8},
                      FailedReadCase{"the first read fails", 64, StubReply::checkCondition(3, 0x11), 0}));

TEST(ReadConfigurationData, CopiesThatDifferOnlyInTheirPerDriveBytesFallIntoOneGroup)
{
    ConfigurationRig rig;
    rig.add({.number = 0, .blocks = 2, .area = areaBytes(2, "same", 0x10, 0x1111)});
    rig.add({.number = 9, .blocks = 2, .area = areaBytes(2, "same", 0x99, 0x9999)});
    const std::vector<Copy> copies = copiesOf(rig.run());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].drives, (std::vector<std::string>{"0", "9"}));
    // The expected image is built with other per-drive bytes than either drive has, which makes no
    // difference once imageOf() clears them.
    EXPECT_EQ(copies[0].buffer, hexOf(imageOf(areaBytes(2, "same"))));
}

// Which drives the drive-present map names, by the controller's drive limit and the offset of
// its extended map.
struct PresentMapCase {
    const char* title;
    std::uint16_t maxPhysical;
    std::uint16_t extendedOffset;
    std::size_t bitsAt; // where the test sets the drives' bits
    std::vector<std::uint16_t> drives;
    std::vector<std::string> listed;
};

void PrintTo(const PresentMapCase& c, std::ostream* out) { *out << c.title; }

class ConfigurationDriveMap : public ::testing::TestWithParam<PresentMapCase> {};

TEST_P(ConfigurationDriveMap, TakesThePresentDrivesFromTheMapOfTheLimit)
{
    const PresentMapCase& c = GetParam();
    ConfigurationRig rig(c.maxPhysical);
    // The offset of the extended map is a 16-bit field at byte 162 of the reply, copied in the
    // host's byte order. The fixed map at 54 ends before it, even for 256 drives.
    std::memcpy(rig.identify.data() + 162, &c.extendedOffset, sizeof c.extendedOffset);
    for (const std::uint16_t number : c.drives) {
        rig.add({.number = number, .inTree = false});
        // add() has just set the bit in the fixed map. It is taken back so that the bit stands
        // only where the case puts it, otherwise a reader of the wrong map would still find the
        // drive.
        rig.identify.at(54 + number / 8) &= static_cast<std::uint8_t>(~(1u << (number % 8)));
        // Bits that would fall outside the reply are skipped, because the checked access in
        // presentBit() would throw.
        if (c.bitsAt + number / 8 < rig.identify.size())
            rig.presentBit(number, c.bitsAt);
    }
    const std::vector<Copy> copies = copiesOf(rig.run());
    // None of these drives has a device, so those found end up together in the one group without a
    // copy. No copies at all means that the map named no drive.
    std::vector<std::string> listed = copies.empty() ? std::vector<std::string>() : copies[0].drives;
    EXPECT_EQ(listed, c.listed) << c.title;
}

// With a limit of 128 the offset is ignored, and with 256 an offset of 0 falls back to the fixed
// map. For the map at 500, drive 95 is in byte 500 + 11 = 511, the last of the reply, and drive 96
// would be in byte 512.
INSTANTIATE_TEST_SUITE_P(
    Maps, ConfigurationDriveMap,
    ::testing::Values(PresentMapCase{"128 drives: the fixed map", 128, 300, 54, {0, 127}, {"0", "127"}},
                      PresentMapCase{"128 drives: no extended map", 128, 300, 300, {5}, {}},
                      PresentMapCase{"256 drives: the extended map", 256, 300, 300, {1, 200, 255}, {"1", "200", "255"}},
                      PresentMapCase{"256 drives: not the fixed map", 256, 300, 54, {3}, {}},
                      PresentMapCase{"256 drives: an offset of 0 leaves the fixed map", 256, 0, 54, {3, 100}, {"3", "100"}},
                      // The map at 500 has 12 bytes within the reply: drives 96 and above lie past it.
                      PresentMapCase{"256 drives: a map reaching past the reply", 256, 500, 500, {2, 95, 96, 200}, {"2", "95"}},
                      PresentMapCase{"256 drives: a map beyond the reply", 256, 0xFFF0, 0xFFF0, {2}, {}}));

// Where the area lies when the drive does not say: by the owner's name.
struct OwnerPlaceCase {
    const char* title;
    const char* attribute;
    const char* name;
    std::uint64_t start;
    std::uint32_t blocks;
};

void PrintTo(const OwnerPlaceCase& c, std::ostream* out) { *out << c.title; }

class ConfigurationAreaPlace : public ::testing::TestWithParam<OwnerPlaceCase> {};

TEST_P(ConfigurationAreaPlace, FollowsTheOwnerWhenTheDriveGivesNoLength)
{
    const OwnerPlaceCase& c = GetParam();
    const auto owner = SchemaTest::Make<SchemaTest::Plain>("owner");
    if (c.attribute != nullptr)
        ReadsTest::publish(*owner, c.attribute, c.name);
    PHYSICAL_DRIVE_STATUS reply{};
    // With a length of zero this start must be ignored, so 5000 may not appear in the first two
    // results.
    reply.qwRISStartingLBA = 5000;
    EXPECT_EQ(Diagnostics::getRISStartingLBA(reply, owner), c.start) << c.title;
    EXPECT_EQ(Diagnostics::getRISSize(reply, owner), c.blocks) << c.title;
    // Once the drive gives a length, its own start and length are used, whatever the owner is
    // called.
    reply.dwRISSize = 3;
    EXPECT_EQ(Diagnostics::getRISStartingLBA(reply, owner), 5000u) << c.title;
    EXPECT_EQ(Diagnostics::getRISSize(reply, owner), 3u) << c.title;
}

// A name counts only under its own attribute and only as a whole: a controller name published as a
// storage system name, or one with a known beginning, gives 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Owners, ConfigurationAreaPlace,
    ::testing::Values(
        OwnerPlaceCase{"the larger storage system", StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                       StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN, 207, 111},
        OwnerPlaceCase{"a smaller storage system", StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                       StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL, 207, 84},
        OwnerPlaceCase{"an older controller", Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN,
                       145, 62},
        OwnerPlaceCase{"a controller name held as a storage system name", StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                       Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, 0, 0},
        OwnerPlaceCase{"a name that only begins like a known one", Controller::ATTR_NAME_CONTROLLER_NAME,
                       "ATTR_VALUE_CONTROLLER_NAME_ZEMT_2", 0, 0},
        OwnerPlaceCase{"an owner without a name", nullptr, nullptr, 0, 0}));

TEST(ReadConfigurationData, ReadsTheOwnersPlaceWhenTheDriveGivesNone)
{
    ConfigurationRig rig(128, Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL);
    const Bytes area = areaBytes(62, "older");
    // The drive reports no length, so the place 145 and 62 comes from the controller's name. The
    // start is set to the same 145 because the rig uses it to find the bytes for a block.
    rig.add({.number = 1, .start = 145, .blocks = 0, .area = area});
    const std::vector<Copy> copies = copiesOf(rig.run());
    // 62 is not a multiple of eight, so the blocks are read one at a time.
    EXPECT_EQ(rig.reads[1], oneBlockReads(READ_10, 145, 62));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].bufferSize, std::to_string(62 * BLOCK));
}

// The operation's availability on a device, the first failing test giving the reason.
struct AvailabilityCase {
    const char* title;
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* firmwareFamily;
    const char* reason; // null: available
};

void PrintTo(const AvailabilityCase& c, std::ostream* out) { *out << c.title; }

class ConfigurationDataFilter : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(ConfigurationDataFilter, OffersTheReadOnControllersWithDrives)
{
    const AvailabilityCase& c = GetParam();
    const auto device = SchemaTest::Make<SchemaTest::Plain>("device");
    for (const auto& [name, value] : c.attributes)
        ReadsTest::publish(*device, name, value);
    // The firmware family is published as a private attribute, unlike the others, so the filter
    // has to look for it there.
    if (c.firmwareFamily != nullptr)
        device->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
                                                               Common::Any(Common::string(c.firmwareFamily))));
    Operations::ReadConfigurationData operation;
    const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
    EXPECT_EQ(answer.m_available, c.reason == nullptr) << c.title;
    if (c.reason != nullptr) {
        EXPECT_EQ(std::string(answer.GetValueFor(Reasons::ATTR_NAME_UNAVAILABLE_REASON).c_str()), c.reason) << c.title;
    }
}

constexpr const char* COUNT = Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT;
constexpr const char* NOT_APPLICABLE = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

// The order of the tests shows in the remote controller with a count of 0: it is refused as not
// applicable, not for its drive count. A missing count and a count of 0 likewise have different
// reasons.
INSTANTIATE_TEST_SUITE_P(
    Devices, ConfigurationDataFilter,
    ::testing::Values(
        AvailabilityCase{"a local controller with drives", {{COUNT, "3"}}, nullptr, nullptr},
        AvailabilityCase{"no drive count", {}, nullptr, NOT_APPLICABLE},
        AvailabilityCase{"no drives", {{COUNT, "0"}}, nullptr,
                         Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO},
        AvailabilityCase{"a remote controller without drives",
                         {{COUNT, "0"}, {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE}}, nullptr, NOT_APPLICABLE},
        AvailabilityCase{"a storage system that keeps no area",
                         {{COUNT, "12"}, {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF}},
                         nullptr, NOT_APPLICABLE},
        AvailabilityCase{"a storage system that keeps one",
                         {{COUNT, "12"}, {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH}},
                         nullptr, nullptr},
        AvailabilityCase{"a firmware family without an area", {{COUNT, "3"}},
                         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, NOT_APPLICABLE},
        AvailabilityCase{"another firmware family", {{COUNT, "3"}}, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, nullptr}));

} // namespace
