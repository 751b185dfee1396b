/*
 * Drives a simulated controller at its full size through the pass-through and checks that replies
 * reach past the first 128 drives and 32 logical drives. The fixture simulates one edited machine
 * description, and the usual path of a test is that whole() fetches a reply at its reported
 * length, area() turns a location field into a checked offset, and bitAt() or fieldAt() reads the
 * entry there. One test writes a configuration back. The last one, outside the fixture, asks a
 * smaller machine of the older family, whose replies stay within their records.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/EnclosureAddress.h"
#include "simulator/ControllerCommands.h"
#include "support/LargeControllerMachine.h"
#include "support/SimulatedMachine.h"

// A SAS-family controller of 256 drives and 64 logical drives: every reply that carries a drive
// map or a per-drive table holds drives 128 to 255 and logical drives 32 to 63 in the extended
// areas its location fields name, as the program reads them on such a controller.
namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::Passthrough;

constexpr std::uint8_t INVALID_COMMAND = 4;

// 32 arrays of 8 drives; drives 254 and 255 are spares of the last array, drive 129 has failed.
const TestSupport::LargeController LAYOUT{256, 32, 129};

// The layout with surface scan figures on logical drives 31, 32 and 63, erase states on drive 255
// and logical drive 63, logical drive 62 rebuilding onto its spare, drive 255, and logical drive
// 32 mirrored (RAID 1+0 on drives 128 to 135).
std::string machineText()
{
    nlohmann::json machine = nlohmann::json::parse(LAYOUT.json());
    nlohmann::json& controller = machine["controllers"][0];
    // Two logical drives to an array: number / 2 picks the array and number % 2 the drive in it,
    // so 63 is the second of array 31. The counts 131, 132 and 163 all differ, so a figure read
    // from the wrong entry shows.
    for (const unsigned number : {31U, 32U, 63U})
        controller["arrays"][number / 2]["logicalDrives"][number % 2]["surfaceScan"] = {{"passes", 100 + number}};
    controller["arrays"][16]["logicalDrives"][0]["raid"] = "1+0";
    controller["drives"][255]["erase"] = {{"state", "erasing"}, {"pattern", 2}, {"percent", 50}};
    nlohmann::json& rebuilt = controller["arrays"][31]["logicalDrives"][0];
    rebuilt["status"] = "recovering";
    rebuilt["progress"] = 50;
    rebuilt["rebuildingDrive"] = TestSupport::LargeController::nameOf(255);
    nlohmann::json& last = controller["arrays"][31]["logicalDrives"][1];
    last["status"] = "erasing";
    last["erase"] = {{"state", "queued"}, {"pattern", 3}};
    return machine.dump();
}

// Bits count from the low end of each byte: drive 129 is bit 1 of byte 16 of the map. The caller
// must give a map that lies inside the reply, as area() tests for extended ones.
bool bitAt(const std::vector<std::uint8_t>& bytes, std::size_t map, unsigned n)
{
    return (bytes[map + n / 8] >> (n % 8) & 1) != 0;
}

// GoogleTest builds a new fixture for each test, so each starts from its own machine made by
// machineText().
class ExtendedDriveMapsTest : public ::testing::Test {
protected:
    // The whole reply: read at the record's size, then again at the length it reports.
    static Passthrough whole(std::uint8_t opcode, std::uint16_t unit, std::uint32_t size, std::size_t totalLengthField,
                             std::uint32_t address = 0)
    {
        // The length is known only from the reply, hence two reads: the first brings the fixed
        // record with its total length, the second asks for that length and so brings the areas
        // laid past the record too. Opcode, unit and address must be the same in both, or the
        // length would belong to another reply.
        const Passthrough first = legacyRead(opcode, unit, size, address);
        EXPECT_EQ(first.commandStatus(), 0);
        const auto length = fieldAt<std::uint32_t>(first.data, totalLengthField);
        EXPECT_GE(length, size);
        const Passthrough sent = legacyRead(opcode, unit, length, address);
        EXPECT_EQ(sent.commandStatus(), 0);
        return sent;
    }

    // Where the extended area of a map lies, checked to be inside the reply and clear of the
    // record's fields before the place it starts from.
    static std::size_t area(const Passthrough& sent, std::size_t field, unsigned width, std::size_t bytes)
    {
        // Location fields are 2 or 4 bytes wide. Zeroing first leaves the upper bytes 0 when only
        // two are copied, which on a little-endian host gives the right number.
        std::uint32_t offset = 0;
        std::memcpy(&offset, sent.data.data() + field, width);
        // Zero is how a record says that it has no such area; a test that expects one must fail
        // here.
        EXPECT_NE(offset, 0U);
        EXPECT_LE(offset + bytes, sent.data.size());
        return offset;
    }

    // legacyRead() is given no machine: it reaches the one simulated by this member, which
    // therefore has to live as long as the test sends commands.
    TestSupport::SimulatedMachine machine{machineText()};
};

TEST_F(ExtendedDriveMapsTest, IdentifyControllerReportsTheLimitsAndEveryDriveInTheExtendedMap)
{
    const Passthrough sent = whole(0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, dwTotalStructureLength));
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(IDENTIFY_CONTROLLER, wMaximumPhysicalDevicesSupported)), 256);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(IDENTIFY_CONTROLLER, wMaximumLogicalDevicesSupported)), 64);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(IDENTIFY_CONTROLLER, wExtendedLogicalUnitCount)), 64);
    const std::size_t present = area(sent, offsetof(IDENTIFY_CONTROLLER, wOffsetToExtendedDrivePresentMap), 2, 32);
    // Past the compile stamp, which the program reads only when the map lies beyond it.
    EXPECT_GT(present, offsetof(IDENTIFY_CONTROLLER, sFirmwareCompileTimeStamp));
    // The first and last drive of each half: 0 and 127 also fit in the direct map, 128 and 255 do
    // not. The extended map holds all four, so it is a full map and not a continuation from drive
    // 128.
    for (const unsigned drive : {0U, 127U, 128U, 255U})
        EXPECT_TRUE(bitAt(sent.data, present, drive)) << "drive " << drive;
    const std::size_t external = area(sent, offsetof(IDENTIFY_CONTROLLER, wOffsetToExtendedExternalDriveMap), 2, 32);
    const std::size_t nonDisk = area(sent, offsetof(IDENTIFY_CONTROLLER, wOffsetToExtendedNonDiskMap), 2, 32);
    EXPECT_FALSE(bitAt(sent.data, external, 255));
    EXPECT_FALSE(bitAt(sent.data, nonDisk, 0));
    // Older readers still find the first 128 drives in the direct map.
    EXPECT_TRUE(bitAt(sent.data, offsetof(IDENTIFY_CONTROLLER, pbBigDrivePresentMap), 127));
}

TEST_F(ExtendedDriveMapsTest, ConfigurationMapsNameTheArraysDataDrivesAndSpares)
{
    struct Case {
        std::uint16_t logicalDrive;
        unsigned first;
        unsigned last;
    };
    // The array is logicalDrive / 2 and its first drive eight times that: 31 gives array 15 and
    // drives 120 to 127, 32 gives array 16 and drives 128 to 135, so the two lie on either side of
    // the direct map's end. Array 31 ends at 255, but its last two drives are spares, which leaves
    // 253 as the last data drive.
    for (const Case& c : {Case{0, 0, 7}, Case{31, 120, 127}, Case{32, 128, 135}, Case{63, 248, 253}}) {
        const Passthrough sent = whole(0x50, c.logicalDrive, 512, offsetof(LOGICAL_DRIVE_CONFIG, dwTotalStructureLength));
        const std::size_t data = area(sent, offsetof(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap), 2, 32);
        const std::size_t spares = area(sent, offsetof(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap), 2, 32);
        for (unsigned n = 0; n < 256; ++n) {
            EXPECT_EQ(bitAt(sent.data, data, n), n >= c.first && n <= c.last) << "ld " << c.logicalDrive << " drive " << n;
            EXPECT_EQ(bitAt(sent.data, spares, n), c.logicalDrive == 63 && n >= 254) << "ld " << c.logicalDrive << " drive " << n;
        }
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, wMaximumPhysicalDevicesSupported)), 256);
    }
}

TEST_F(ExtendedDriveMapsTest, StatusFailureMapHoldsAFailedDriveAbove127)
{
    // Drive 129 belongs to array 129 / 8 = 16, which holds logical drives 32 and 33; 31 and 63 lie
    // in other arrays and must not show the failure.
    for (const std::uint16_t logicalDrive : {31, 32, 33, 63}) {
        const Passthrough sent = whole(0x12, logicalDrive, 1536, offsetof(LOGICAL_DRIVE_STATUS, dwTotalStructureLength));
        const std::size_t failed = area(sent, offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedDriveFailureMap), 2, 32);
        const bool degraded = logicalDrive == 32 || logicalDrive == 33;
        EXPECT_EQ(bitAt(sent.data, failed, 129), degraded) << "ld " << logicalDrive;
        EXPECT_FALSE(bitAt(sent.data, failed, 128)) << "ld " << logicalDrive;
        // These maps are checked only for having a place of the right size inside the reply; their
        // bits are not read.
        for (const std::size_t field :
             {offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap), offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacementDriveMap),
              offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacedMarkedOKMap),
              offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRedundantPathFailureMap)})
            area(sent, field, 2, 32);
        area(sent, offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap), 2, 2 * 256);
        area(sent, offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRemapCount), 2, 2 * 256);
    }
}

TEST_F(ExtendedDriveMapsTest, ADriveTheRebuildByteCannotNameIsInTheWideField)
{
    const Passthrough sent = whole(0x12, 62, 1536, offsetof(LOGICAL_DRIVE_STATUS, dwTotalStructureLength));
    // 0xFF is 255 as well, so the byte alone does not settle which drive is meant; the 16-bit
    // field gives the number in full.
    EXPECT_EQ(sent.data[offsetof(LOGICAL_DRIVE_STATUS, bBigDriveRebuilding)], 0xFF);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(LOGICAL_DRIVE_STATUS, wExtendedDriveRebuilding)), 255);
}

TEST_F(ExtendedDriveMapsTest, BusParametersMapTheEnclosuresDrives)
{
    namespace Address = Interface::EnclosureAddress;
    struct Case {
        std::uint8_t enclosure;
        unsigned first;
    };
    // Sixteen drives to an enclosure: 7 covers 112 to 127 and 8 starts at 128, on either side of
    // the direct map's end; 15 is the last, ending at 255.
    for (const Case& c : {Case{0, 0}, Case{7, 112}, Case{8, 128}, Case{15, 240}}) {
        const Passthrough sent =
            whole(0x65, 0, 1024, offsetof(SENSE_BUS_PARAMETERS, dwTotalStructureLength), Address::indexedWord(c.enclosure));
        const std::size_t installed = area(sent, offsetof(SENSE_BUS_PARAMETERS, wOffsetToExtendedInstalledDriveMap), 2, 32);
        const std::size_t bus = area(sent, offsetof(SENSE_BUS_PARAMETERS, wOffsetToExtendedBusMap), 2, 32);
        for (unsigned n = 0; n < 256; ++n) {
            const bool inside = n >= c.first && n < c.first + 16;
            EXPECT_EQ(bitAt(sent.data, installed, n), inside) << "enclosure " << int(c.enclosure) << " drive " << n;
            EXPECT_EQ(bitAt(sent.data, bus, n), inside) << "enclosure " << int(c.enclosure) << " drive " << n;
        }
    }
}

TEST_F(ExtendedDriveMapsTest, SurfaceStatusCountsEveryLogicalDrive)
{
    const Passthrough sent = whole(0x70, 0, 1536, offsetof(SURFACE_STATUS, dwTotalStructureLength));
    // The location fields of this record are 4 bytes wide. The entries are 4 bytes for the pass
    // count but 2 for the status, so logical drive 63 is at 252 in the one area and at 126 in the
    // other.
    const std::size_t passes = area(sent, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassCount), 4, 4 * 64);
    const std::size_t status = area(sent, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisStatus), 4, 2 * 64);
    for (const unsigned number : {31U, 32U, 63U}) {
        EXPECT_EQ(fieldAt<std::uint32_t>(sent.data, passes + 4 * number), 100 + number) << "ld " << number;
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, status + 2 * number), 0x05) << "initialization completed, ld " << number;
    }
    EXPECT_EQ(fieldAt<std::uint32_t>(sent.data, passes + 4 * 30), 0U);
    for (const std::size_t field : {offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassTime),
                                    offsetof(SURFACE_STATUS, dwOffsetToExtendedBlocksReassigned)})
        area(sent, field, 4, 4 * 64);
    area(sent, offsetof(SURFACE_STATUS, dwOffsetToExtendedControllerResets), 4, 2 * 64);
    area(sent, offsetof(SURFACE_STATUS, dwOffsetToExtendedInconsistentBlock), 4, 8 * 64);
    // This area is sized for 256 entries of 8 bytes, 2048 in all, where the others have one entry
    // for each of 64 logical drives.
    area(sent, offsetof(SURFACE_STATUS, dwOffsetToExtendedCurrentBlock), 4, 8 * 256);
}

TEST_F(ExtendedDriveMapsTest, EraseProgressHasAWordForDrive255AndLogicalDrive63)
{
    const Passthrough sent = whole(0xE5, 0, 512, offsetof(ERASE_STATE, dwTotalStructureLength));
    const std::size_t drives = area(sent, offsetof(ERASE_STATE, wOffsetToPhysicalDriveEraseState), 4, 2 * 256);
    const std::size_t logical = area(sent, offsetof(ERASE_STATE, wOffsetToLogicalDriveEraseState), 4, 2 * 64);
    // 0x32 in the high byte is the 50 percent given in machineText(); the queued erase of logical
    // drive 63 has no progress, and its high byte is 0.
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, drives + 2 * 255), 0x3222);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, drives + 2 * 128), 0);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, logical + 2 * 63), 0x0041);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, logical + 2 * 32), 0);
    EXPECT_GE(logical, drives + 2 * 256) << "the areas do not overlap";
}

TEST_F(ExtendedDriveMapsTest, MirrorPairsOfDrivesAbove127LieInTheExtendedList)
{
    const Passthrough sent = whole(0x5D, 32, 1024, offsetof(MIRROR_DRIVE_PAIR_INFO, dwTotalStructureLength));
    const std::size_t pairs = area(sent, offsetof(MIRROR_DRIVE_PAIR_INFO, wOffsetToExtendedPairedDrive), 2, 2 * 256);
    // Drives 128 to 135 mirror as two halves of four, each drive paired with the one four places
    // away: 128 with 132, 135 with 131. An entry is 2 bytes, indexed by the drive's own number.
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, pairs + 2 * 128), 132);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, pairs + 2 * 135), 131);
}

TEST_F(ExtendedDriveMapsTest, LogicalDriveMapsOfTheControllerHaveTheirExtendedAreas)
{
    struct Case {
        std::uint8_t opcode;
        std::size_t totalLength;
        std::size_t field;
    };
    const Case cases[] = {
        {0xC1, offsetof(CACHE_CONFIG_STATUS, dwTotalStructureLength), offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap)},
        {0x82, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, dwTotalStructureLength),
         offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedCurrentLunOwnership)},
        {0x82, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, dwTotalStructureLength),
         offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedPreferedLunOwnership)},
        {0x59, offsetof(SENSE_EXPANSION_ABILITY, dwTotalStructureLength),
         offsetof(SENSE_EXPANSION_ABILITY, wOffsetToExtendedTransformationCapabilityStatus)},
    };
    for (const Case& c : cases) {
        const Passthrough sent = whole(c.opcode, 0, 512, c.totalLength);
        // 64 logical drives at a bit each make 8 bytes.
        area(sent, c.field, 2, 8);
    }
}

TEST_F(ExtendedDriveMapsTest, SetConfigurationReadsTheExtendedMaps)
{
    const Passthrough sense = whole(0x50, 63, 512, offsetof(LOGICAL_DRIVE_CONFIG, dwTotalStructureLength));
    // The record as read names the drives: the configuration is taken again unchanged.
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 63, sense.data).commandStatus(), 0);
    // A record whose extended map has no place, or one past its end, is refused, the machine
    // left as it was: the spares are not dropped either.
    const std::string before = machine.fileText();
    for (const std::size_t field : {offsetof(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap),
                                    offsetof(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap)}) {
        // A 32-byte map placed at size - 31 would end one byte past the record, which makes it the
        // smallest place that is too far. 0 stands for no place.
        for (const std::uint16_t place : {std::uint16_t{0}, static_cast<std::uint16_t>(sense.data.size() - 31)}) {
            // A fresh copy for each try keeps the other map's location good, so the refusal comes
            // from the one field changed.
            std::vector<std::uint8_t> lost = sense.data;
            std::memcpy(lost.data() + field, &place, sizeof place);
            EXPECT_EQ(TestSupport::legacyWrite(0x51, 63, lost).commandStatus(), INVALID_COMMAND) << field << " at " << place;
        }
    }
    EXPECT_EQ(machine.fileText(), before);
    const Passthrough after = whole(0x50, 63, 512, offsetof(LOGICAL_DRIVE_CONFIG, dwTotalStructureLength));
    EXPECT_EQ(after.data, sense.data);
}

// The counterpart with limits of 128 drives and 32 logical drives: the direct maps are enough, so
// the total length stays that of the record and the extended location is 0.
TEST(ExtendedDriveMapsOlderFamily, RepliesKeepTheirMapsInTheDirectPlaces)
{
    // Again eight drives to an array, so failed drive 100 is in array 12, whose first logical
    // drive is 24.
    nlohmann::json machine = nlohmann::json::parse(TestSupport::LargeController{128, 16, 100}.json());
    machine["controllers"][0]["family"] = "legacy";
    machine["controllers"][0]["model"] = "Vantis Quorvel";
    machine["controllers"][0].erase("enclosures");
    TestSupport::SimulatedMachine simulated{machine.dump()};
    const Passthrough identify = legacyRead(0x11, 0, 512);
    EXPECT_EQ(fieldAt<std::uint32_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, dwTotalStructureLength)), 512U);
    EXPECT_EQ(fieldAt<std::uint16_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, wMaximumPhysicalDevicesSupported)), 128);
    EXPECT_EQ(fieldAt<std::uint16_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, wMaximumLogicalDevicesSupported)), 32);
    EXPECT_EQ(fieldAt<std::uint16_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, wOffsetToExtendedDrivePresentMap)), 0);
    EXPECT_TRUE(bitAt(identify.data, offsetof(IDENTIFY_CONTROLLER, pbBigDrivePresentMap), 127));
    // Logical drive 31 is in array 15, drives 120 to 127; the last two are spares, so 125 is the
    // last data drive and 127 a spare.
    const Passthrough config = legacyRead(0x50, 31, 512);
    EXPECT_EQ(fieldAt<std::uint32_t>(config.data, offsetof(LOGICAL_DRIVE_CONFIG, dwTotalStructureLength)), 512U);
    EXPECT_TRUE(bitAt(config.data, offsetof(LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap), 125));
    EXPECT_TRUE(bitAt(config.data, offsetof(LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap), 127));
    const Passthrough first = legacyRead(0x50, 0, 512);
    EXPECT_EQ(fieldAt<std::uint32_t>(first.data, offsetof(LOGICAL_DRIVE_CONFIG, dwDriveAssignmentMap)), 0xFFU) << "the legacy map too";
    const Passthrough status = legacyRead(0x12, 24, 1536);
    EXPECT_TRUE(bitAt(status.data, offsetof(LOGICAL_DRIVE_STATUS, pbBigDriveFailureMap), 100));
}

} // namespace
