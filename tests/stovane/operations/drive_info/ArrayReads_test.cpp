/*
 * Runs the array read and the expand and rebuild read against a stubbed controller and compares
 * the attributes they leave on a device tree. A test builds the tree, files raw reply structures
 * with the stub, sets controller flags or earlier attributes, and then calls one stage of
 * ReadArrayInfo or the whole operation through perform. The geometry stage publishes per-drive
 * figures, the layout stage works from those attributes, and the full read draws a status from
 * both. Replies must be filed before the read runs, and the alignment switch is a static shared by
 * all tests in the process.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadArrayInfo.h"
#include "operations/drive_info/ReadExpandRebuildInfo.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Physical = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
using Operations::ReadArrayInfo;
using namespace ReadsTest;

// The stub files its replies and failures under these command codes, so they must equal the codes
// the reads send; otherwise a read would not meet the reply meant for it.
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t STATUS = 0x12;
constexpr std::uint8_t CONFIGURATION = 0x50;

// The alignment switch for one test.
struct AlignmentSupport {
    explicit AlignmentSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = on; }
    // The switch is static and would leak into later tests, so it is turned off even when a test
    // leaves early through a failed ASSERT. It goes back to off, not to an earlier value, so two
    // of these objects must not be nested.
    ~AlignmentSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
};

// One data drive's identify reply.
struct DataDrive {
    // The number serves twice: it is the drive's place in the array's data drive map and the
    // address under which its reply is filed.
    std::uint32_t number;
    std::uint32_t totalBlocks;
    std::uint32_t reservedBlocks = 0;
    std::uint16_t blockSize = 512;
    // A power of two: the physical block is blockSize shifted left by this, so 512 with exponent 3
    // means 4096 bytes.
    std::uint8_t exponent = 0;
    std::uint8_t deviceType = 2;
    bool usable = true;
    bool erasing = false;
    // The 64-bit block count, for drives too large for totalBlocks; the cases that use it set
    // totalBlocks to 0xFFFFFFFF.
    std::uint64_t bigBlocks = 0;
};

PHYSICAL_DRIVE_STATUS replyOf(const DataDrive& drive)
{
    // The empty braces zero the whole structure, so fields that a case does not set reach the read
    // as zero and not as leftover memory.
    PHYSICAL_DRIVE_STATUS reply{};
    reply.dwTotalBlocks = drive.totalBlocks;
    reply.dwReservedBlocks = drive.reservedBlocks;
    reply.wBlockSize = drive.blockSize;
    reply.bLogicalBlocksPerPhysicalBlock = drive.exponent;
    reply.bDeviceType = drive.deviceType;
    // Bit 0 of the device flags is what makes a drive count as good; without it the geometry stage
    // gives up on the figures.
    reply.bDeviceFlags = drive.usable ? 0x01 : 0x00;
    reply.wExtraDeviceFlags = drive.erasing ? 0x0010 : 0;
    reply.qwBIGTotalBlockCount = drive.bigBlocks;
    return reply;
}

void answerDrives(ControllerStub& stub, const std::vector<DataDrive>& drives)
{
    // The drive number goes into the top byte of the address, so drive 3 answers at 0x03000000,
    // and tests that list the identified drives shift the address back by 24. A number above 255
    // would lose its upper bits here.
    for (const DataDrive& drive : drives)
        stub.answer(CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE, bytesOf(replyOf(drive)), ControllerStub::ANY, drive.number << 24);
}

// One geometry run. drives, gt2TiB and alignment are the input; ok is the expected return value
// and erasing the expected output flag, which are independent, as a read can fail and still report
// an erasing drive. expected names just the attributes that matter to the case, with ABSENT for
// one that must not be there.
struct GeometryCase {
    const char* name;
    std::vector<DataDrive> drives;
    bool gt2TiB;
    bool alignment;
    bool ok;
    bool erasing;
    Expected expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on a
// failure, where it would otherwise dump the bytes of the structure.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class ArrayDriveGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Asks the schema itself for the text of a device type, so the cases stay right if the wording
// changes. The number and block count given here are mere fillers.
std::string interfaceOf(std::uint8_t deviceType)
{
    DataDrive drive{0, 0};
    drive.deviceType = deviceType;
    return Schema::PhysicalDrive::getInterface(replyOf(drive)).c_str();
}

// A tree whose only array has the given maps, and whose controller answers for its drives.
struct ArraySetup {
    explicit ArraySetup(const ReadsTest::ArrayMaps& maps)
    {
        // The tree comes with an array of its own. It is taken out first, so the array with the
        // case's maps is the only one and no other array can influence the read.
        tree.controller->UnpublishDevice(tree.array);
        array = tree.addArray(1, maps);
    }

    // Members are built in this order and destroyed in reverse, so the stub is there before the
    // tree is built and until after the tree is gone.
    ControllerStub stub;
    DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
};

std::vector<std::uint32_t> numbersOf(const std::vector<DataDrive>& drives)
{
    std::vector<std::uint32_t> numbers;
    for (const DataDrive& drive : drives)
        numbers.push_back(drive.number);
    return numbers;
}

// Runs the geometry stage alone. The data drive map and the filed replies are made from the same
// list, so each mapped drive has an answer.
TEST_P(ArrayDriveGeometry, ComesFromTheSmallestGoodDataDrive)
{
    const GeometryCase& c = GetParam();
    ArraySetup setup({numbersOf(c.drives)});
    answerDrives(setup.stub, c.drives);
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, c.gt2TiB);
    const AlignmentSupport alignment(c.alignment);
    // Starts as false, so that true can only have been set by the stage.
    bool erasing = false;
    EXPECT_EQ(ReadArrayInfo::publishPhysicalDriveGeometry(*setup.array, erasing), c.ok);
    EXPECT_EQ(erasing, c.erasing);
    expectAttributes(*setup.array, c.expected);
}

// Fills the first four fields by position, so the order of number, totalBlocks, reservedBlocks and
// blockSize in DataDrive must stay as it is; swapping two integer fields would still compile.
DataDrive drive(std::uint32_t number, std::uint32_t blocks, std::uint32_t reserved, std::uint16_t blockSize, std::uint8_t type = 2)
{
    DataDrive made{number, blocks, reserved, blockSize};
    made.deviceType = type;
    return made;
}

// This helper and the three after it take the drive by value and return the changed copy, so they
// can be nested, as in erasingDrive(unusable(drive(...))), and leave shared drives untouched.
DataDrive withExponent(DataDrive made, std::uint8_t exponent)
{
    made.exponent = exponent;
    return made;
}

// One such drive spoils the whole geometry: with 1000 good blocks on drive 0 and drive 1 unusable,
// the total, reserved and block size figures become 0, the alignment falls back to 512 and the
// call returns false.
DataDrive unusable(DataDrive made)
{
    made.usable = false;
    return made;
}

DataDrive erasingDrive(DataDrive made)
{
    made.erasing = true;
    return made;
}

// With 0xFFFFFFFF as the 32-bit count and 6000000000 here, the published total is 6000000000 when
// the controller has the large-drive flag, and 4294967295 when it has not.
DataDrive big(DataDrive made, std::uint64_t blocks)
{
    made.bigBlocks = blocks;
    return made;
}

const std::string SAS = interfaceOf(2);
const std::string SATA = interfaceOf(1);

// The smallest drive supplies all figures together: 900 blocks beat 1000, so its 20 reserved
// blocks, its 4096-byte block size and its interface are taken too. Of two drives with 900 blocks
// the lower number wins, giving 5 reserved blocks and not 7. A block size of 0 or an exponent of
// 40 yields no usable physical block size, so the alignment stays at 512. An array without data
// drives is no failure: the call returns true and the per-drive figures are absent, not zero.
INSTANTIATE_TEST_SUITE_P(
    ArrayReads, ArrayDriveGeometry,
    ::testing::Values(
        GeometryCase{"TheSmallestDriveSuppliesTheFigures", {drive(0, 1000, 10, 512), drive(3, 900, 20, 4096, 1)}, false, false, true,
                     false,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "900"},
                      {Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "20"},
                      {Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "4096"},
                      {Names::ATTR_NAME_INTERFACE, SATA},
                      {Names::ATTR_NAME_ALIGNMENT_SIZE, ABSENT},
                      {Names::ATTR_NAME_ACCELERATION_MODE, ABSENT}}},
        GeometryCase{"OfEqualDrivesTheLowerNumbered", {drive(1, 900, 5, 512), drive(2, 900, 7, 4096)}, false, false, true, false,
                     {{Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "5"}, {Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"}}},
        GeometryCase{"LargeDrivesWithTheFeature", {big(drive(0, 0xFFFFFFFF, 0, 512), 6000000000ULL)}, true, false, true, false,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "6000000000"}}},
        GeometryCase{"LargeDrivesWithoutTheFeature", {big(drive(0, 0xFFFFFFFF, 0, 512), 6000000000ULL)}, false, false, true, false,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "4294967295"}}},
        GeometryCase{"AlignmentOfPhysicalBlocks", {withExponent(drive(0, 100, 0, 512), 3), drive(1, 100, 0, 512)}, false, true, true,
                     false, {{Names::ATTR_NAME_ALIGNMENT_SIZE, "4096"}}},
        GeometryCase{"ABlockSizeOfZeroLeavesTheAlignment", {drive(0, 100, 0, 0)}, false, true, true, false,
                     {{Names::ATTR_NAME_ALIGNMENT_SIZE, "512"}}},
        GeometryCase{"AnExponentTooLargeLeavesTheAlignment", {withExponent(drive(0, 100, 0, 512), 40)}, false, true, true, false,
                     {{Names::ATTR_NAME_ALIGNMENT_SIZE, "512"}}},
        GeometryCase{"ABadDriveZeroesTheFigures",
                     {withExponent(drive(0, 1000, 10, 512, 1), 3), unusable(drive(1, 900, 20, 512)), drive(2, 800, 30, 512)}, false, true,
                     false, false,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "0"},
                      {Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "0"},
                      {Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "0"},
                      {Names::ATTR_NAME_ALIGNMENT_SIZE, "512"},
                      {Names::ATTR_NAME_INTERFACE, SATA}}},
        GeometryCase{"AnErasingDriveIsReportedEvenWhenBad", {erasingDrive(unusable(drive(0, 10, 0, 512)))}, false, false, false, true,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "0"}}},
        GeometryCase{"NoDataDrivesNoPerDriveFigures", {}, false, false, true, false,
                     {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, ABSENT},
                      {Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, ABSENT},
                      {Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, ABSENT},
                      {Names::ATTR_NAME_INTERFACE, ABSENT}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain tests can share the name of the parameterized fixture, because GoogleTest puts the
// instantiation prefix before the latter, as in ArrayReads/ArrayDriveGeometry.
TEST(ArrayDriveGeometry, TheDriveAfterABadOneIsNotIdentifiedTwice)
{
    ArraySetup setup({{0, 1, 2}});
    answerDrives(setup.stub, {drive(0, 100, 0, 512), unusable(drive(1, 100, 0, 512)), drive(2, 100, 0, 512)});
    bool erasing = false;
    ReadArrayInfo::publishPhysicalDriveGeometry(*setup.array, erasing);
    std::vector<std::uint32_t> identified;
    for (const ReadsTest::TolkSent& sent : setup.stub.sentWith(IDENTIFY_PHYSICAL_DRIVE))
        identified.push_back(sent.address >> 24);
    // The requests in the order sent: drive 0 is good, drive 1 is bad and ends the scan, then
    // drive 0 is asked once more. Drive 2 must not appear, although a reply is filed for it.
    EXPECT_EQ(identified, (std::vector<std::uint32_t>{0, 1, 0}));
}

// The bypass setting of the array is not enough by itself. Both calls work on the same array, and
// nothing but the controller flag changes between them, so the attribute's appearance must come
// from that flag.
TEST(ArrayDriveGeometry, AccelerationModeOnControllersWithIOBypass)
{
    ReadsTest::ArrayMaps maps{{0}};
    maps.ioBypass = true;
    ArraySetup setup(maps);
    answerDrives(setup.stub, {drive(0, 100, 0, 512)});
    bool erasing = false;
    ReadArrayInfo::publishPhysicalDriveGeometry(*setup.array, erasing);
    EXPECT_FALSE(setup.array->HasAttribute(Names::ATTR_NAME_ACCELERATION_MODE));
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_IO_BYPASS_SUPPORTED, true);
    ReadArrayInfo::publishPhysicalDriveGeometry(*setup.array, erasing);
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_ACCELERATION_MODE), Names::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
}

// One logical drive of the array as its controller describes it.
struct LaidOut {
    std::uint32_t number;
    // Offset and length count blocks on one data drive, not over the whole array. A drive at 100
    // with 50 blocks therefore ends at 150, however many data drives there are, and the free space
    // is multiplied by the drive count later.
    std::uint32_t offset;
    std::uint32_t blocks;
    // A power of two over 512 bytes: 3 gives 4096 bytes, or 8 blocks.
    std::uint8_t alignmentExponent = 0;
    std::uint8_t status = 0;
    std::uint16_t faultTolerance = 0;
};

// The layout stage asks two commands about a logical drive, so both are filed under its number. A
// test that wants one of them to fail files the replies itself.
void answerLogicalDrives(ControllerStub& stub, const std::vector<LaidOut>& drives)
{
    for (const LaidOut& drive : drives) {
        LOGICAL_DRIVE_STATUS status{};
        status.bUnitStatus = drive.status;
        stub.answer(CONTROLLER_HANDLE, STATUS, bytesOf(status), drive.number);
        LOGICAL_DRIVE_CONFIG configuration{};
        configuration.dwDataOffset = drive.offset;
        configuration.dwBlocksPerDrive = drive.blocks;
        configuration.bLogicalDriveAlignment = drive.alignmentExponent;
        configuration.wFaultToleranceMode = drive.faultTolerance;
        stub.answer(CONTROLLER_HANDLE, CONFIGURATION, bytesOf(configuration), drive.number);
    }
}

// One run of the layout stage. arrayAlignment and total are attribute texts, since that is how the
// stage receives them, and geometryFailed is passed straight in, so a failed geometry can be tried
// without a bad drive. privates holds attributes that are looked up apart from the public ones in
// expected.
struct LayoutCase {
    const char* name;
    std::vector<LaidOut> drives;
    std::vector<std::uint32_t> dataDrives;
    bool alignment;
    const char* arrayAlignment;
    const char* total;
    bool geometryFailed;
    Expected expected;
    std::map<std::string, std::optional<std::string>> privates;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ArrayLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ArrayLayout, PublishesGapsAlignmentAndFreeSpace)
{
    const LayoutCase& c = GetParam();
    std::vector<std::uint32_t> numbers;
    for (const LaidOut& drive : c.drives)
        numbers.push_back(drive.number);
    ArraySetup setup({c.dataDrives, numbers});
    answerLogicalDrives(setup.stub, c.drives);
    // These three attributes take the place of the geometry stage, which is not run here. The
    // reserved count is fixed at 10, so the free space in the cases is the drive count times the
    // total less 10 less the next offset.
    publish(*setup.array, Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, c.total);
    publish(*setup.array, Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "10");
    publish(*setup.array, Names::ATTR_NAME_ALIGNMENT_SIZE, c.arrayAlignment);
    const AlignmentSupport alignment(c.alignment);
    bool erasing = false;
    bool initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::publishLogicalDriveLayout(*setup.array, c.geometryFailed, erasing, initializing, result);
    EXPECT_TRUE(result.IsSuccess());
    expectAttributes(*setup.array, c.expected);
    // Private attributes are compared as optional texts, so an attribute that is missing and one
    // that is empty are told apart.
    for (const auto& [name, value] : c.privates)
        EXPECT_EQ(ReadsTest::privateText(*setup.array, name.c_str()), value) << name;
}

// Without alignment support neither private attribute may be left behind.
const std::map<std::string, std::optional<std::string>> NO_PRIVATES{
    {Names::ATTR_NAME_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES, ABSENT},
    {Names::ATTR_NAME_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY, ABSENT}};

// Changes a copy, so that a case can add the exponent to a short list of number, offset and
// blocks.
LaidOut aligned(LaidOut drive, std::uint8_t exponent)
{
    drive.alignmentExponent = exponent;
    return drive;
}

// Free space for ContiguousDrives is (1000 - 10 - 150) * 3 = 2520. In AlignedToTheArray, 4096
// bytes are 8 blocks, so the end at 150 is rounded up to 152 and (1000 - 10 - 152) * 2 = 1676
// blocks remain. With drives aligned to 8 blocks, a hole from 100 to 104 is just space between
// neighbours, while one from 100 to 112 is a gap; without alignment support a hole of any kind
// counts, even before the first drive. Of equal offsets the later drive is the last one, and 1000
// - 10 - 995 is held at 0.
INSTANTIATE_TEST_SUITE_P(
    ArrayReads, ArrayLayout,
    ::testing::Values(
        LayoutCase{"ContiguousDrives", {{4, 0, 100}, {5, 100, 50}}, {0, 1, 2}, false, "512", "1000", false,
                   {{Names::ATTR_NAME_ARRAY_HAS_GAPS, ABSENT},
                    {Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "5"},
                    {Names::ATTR_NAME_NEXT_DATA_OFFSET, "150"},
                    {Names::ATTR_NAME_FREE_BLOCKS, "2520"},
                    {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, ABSENT},
                    {Names::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, ABSENT},
                    {Names::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, ABSENT},
                    {Names::ATTR_NAME_IS_ARRAY_TRANSFORMING, ABSENT}},
                   NO_PRIVATES},
        LayoutCase{"AlignedToTheArray", {aligned({4, 0, 100}, 3), aligned({5, 100, 50}, 3)}, {0, 1}, true, "4096", "1000", false,
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET, "152"},
                    {Names::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, Names::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE},
                    {Names::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, "4096"},
                    {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "8"},
                    {Names::ATTR_NAME_FREE_BLOCKS, "1676"}},
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY, Names::ATTR_VALUE_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY_FALSE},
                    {Names::ATTR_NAME_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES, ABSENT}}},
        LayoutCase{"AHoleWithinTheAlignment", {aligned({0, 0, 100}, 3), aligned({1, 104, 50}, 3)}, {0}, true, "512", "1000", false,
                   {{Names::ATTR_NAME_ARRAY_HAS_GAPS, ABSENT}, {Names::ATTR_NAME_NEXT_DATA_OFFSET, "154"}},
                   {{Names::ATTR_NAME_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES, Names::ATTR_VALUE_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES_TRUE}}},
        LayoutCase{"AHoleBeyondTheAlignment", {aligned({0, 0, 100}, 3), aligned({1, 112, 50}, 3)}, {0}, true, "512", "1000", false,
                   {{Names::ATTR_NAME_ARRAY_HAS_GAPS, Names::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE},
                    {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "0"}},
                   {}},
        LayoutCase{"AnyHoleWithoutAlignmentSupport", {{0, 8, 100}}, {0}, false, "512", "1000", false,
                   {{Names::ATTR_NAME_ARRAY_HAS_GAPS, Names::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE}, {Names::ATTR_NAME_NEXT_DATA_OFFSET, "108"}},
                   {}},
        LayoutCase{"TheLastDriveHasTheHighestOffset", {{0, 200, 10}, {1, 0, 200}, {2, 200, 10}}, {0}, false, "512", "1000", false,
                   {{Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "2"}, {Names::ATTR_NAME_NEXT_DATA_OFFSET, "210"}}, {}},
        LayoutCase{"FaultToleranceAndTransformation", {{0, 0, 100, 0, 5, 2}, {1, 100, 100}}, {0}, false, "512", "1000", false,
                   {{Names::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, Names::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE},
                    {Names::ATTR_NAME_IS_ARRAY_TRANSFORMING, Names::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}},
                   {}},
        LayoutCase{"AnEmptyArrayIsFreeFromItsStart", {}, {0, 1}, true, "512", "1000", false,
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET, "0"},
                    {Names::ATTR_NAME_FREE_BLOCKS, "1980"},
                    {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "0"},
                    {Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, ABSENT}},
                   {}},
        LayoutCase{"FreeSpaceNeverBelowZero", {{0, 0, 995}}, {0, 1}, false, "512", "1000", false,
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET, "995"}, {Names::ATTR_NAME_FREE_BLOCKS, "0"}}, {}},
        LayoutCase{"NoFreeSpaceAfterAFailedGeometry", {{0, 0, 100}}, {0, 1}, true, "512", "1000", true,
                   {{Names::ATTR_NAME_FREE_BLOCKS, "0"}, {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "0"}}, {}},
        LayoutCase{"NoFreeSpaceWithoutDataDrives", {{0, 0, 100}}, {}, true, "512", "1000", false,
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET, "100"},
                    {Names::ATTR_NAME_FREE_BLOCKS, ABSENT},
                    {Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, ABSENT}},
                   {}},
        LayoutCase{"AnExponentOfSixteenIsBlockAlignment", {aligned({0, 0, 100}, 16)}, {0}, true, "512", "1000", false,
                   {{Names::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, "512"}, {Names::ATTR_NAME_NEXT_DATA_OFFSET, "100"}}, {}},
        LayoutCase{"AnArrayAlignmentTooLargeForBlocksCountsAsOne", {{0, 0, 100}}, {0}, true, "4294966784", "1000", false,
                   {{Names::ATTR_NAME_NEXT_DATA_OFFSET, "100"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drive 0 answers its status but not its configuration, so the stage breaks off between the two
// commands. What the status told, the path failure and the erasing flag, is kept; anything that
// needs the complete layout must stay as it was.
TEST(ArrayLayout, AFailedCommandPublishesOnlyThePathState)
{
    ArraySetup setup({{0}, {0, 1}});
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_MULTI_PATH_SUPPORTED, true);
    LOGICAL_DRIVE_STATUS status{};
    status.bRedundantCablingFlags = 0x02;
    // Unit status 15 marks an erasing logical drive; it is set so the test can see that the flag
    // is raised before the failure.
    status.bUnitStatus = 15;
    setup.stub.answer(CONTROLLER_HANDLE, STATUS, bytesOf(status), 0);
    setup.stub.fail(CONTROLLER_HANDLE, CONFIGURATION, 0);
    // An earlier value makes the difference visible between an attribute left alone and one
    // removed or written anew.
    publish(*setup.array, Names::ATTR_NAME_NEXT_DATA_OFFSET, "EARLIER");
    bool erasing = false;
    bool initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::publishLogicalDriveLayout(*setup.array, false, erasing, initializing, result);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(erasing);
    // One status request shows that the stage stopped at drive 0 and did not go on to drive 1.
    EXPECT_EQ(setup.stub.sentWith(STATUS).size(), 1U);
    expectAttributes(*setup.array, {{Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE},
                                    {Names::ATTR_NAME_NEXT_DATA_OFFSET, "EARLIER"},
                                    {Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, ABSENT}});
}

// The full read: its status and the predictive-spare-rebuild flag.
struct StatusCase {
    const char* name;
    ReadsTest::ArrayMaps maps;
    std::vector<DataDrive> drives;
    std::vector<LaidOut> logicalDrives;
    // Spares to put in the tree, as drive number and block count text; a null text adds the drive
    // without a size. Whether a spare belongs to the array is decided by the maps and not by this
    // list.
    std::vector<std::pair<std::uint16_t, const char*>> spares;
    const char* status;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class ArrayStatus : public ::testing::TestWithParam<StatusCase> {};

// Runs the complete read, since the status depends on the maps, the drive replies, the layout and
// the spares together. The conditions have a fixed precedence, and the first that holds hides the
// others.
TEST_P(ArrayStatus, TakesTheFirstConditionThatHolds)
{
    const StatusCase& c = GetParam();
    ArraySetup setup(c.maps);
    answerDrives(setup.stub, c.drives);
    answerLogicalDrives(setup.stub, c.logicalDrives);
    for (const auto& [number, blocks] : c.spares) {
        // The number is what ties a spare to the array's spare map; the second argument is offset
        // by it to stay distinct for each drive.
        auto spare = setup.tree.addPhysicalDrive(number, 0x7000 + number, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
        if (blocks != nullptr)
            publish(*spare, Physical::ATTR_NAME_TOTAL_BLOCKS, blocks);
    }
    EXPECT_TRUE(ReadsTest::perform(*setup.array, new ReadArrayInfo).IsSuccess());
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_STATUS), c.status);
}

// Names the four maps by position: data drives, logical drives, spares, failed drives. Swapping
// two of them would compile and change the meaning of a case.
ReadsTest::ArrayMaps mapsOf(std::vector<std::uint32_t> data, std::vector<std::uint32_t> logical, std::vector<std::uint32_t> spares = {},
                            std::vector<std::uint32_t> failed = {})
{
    return {data, logical, spares, failed};
}

// Two equal good drives, so a case that uses them gets a clean geometry and its status comes from
// the condition it adds.
const std::vector<DataDrive> TWO_DRIVES{drive(0, 1000, 10, 512), drive(1, 1000, 10, 512)};

// A failed drive in the map outranks the gap that the logical drive at offset 8 also causes. A
// spare is measured against the whole size of the smallest data drive: 1000 blocks are enough and
// 999 are not, although 10 of the 1000 are reserved. A spare without a size cannot be judged and
// is passed over, and drive 9 with a single block does no harm because the map names drive 8. Unit
// status 15 gives the erasing status and 19 the initializing one.
INSTANTIATE_TEST_SUITE_P(
    ArrayReads, ArrayStatus,
    ::testing::Values(
        StatusCase{"Ok", mapsOf({0, 1}, {0}, {8}), TWO_DRIVES, {{0, 0, 100}}, {{8, "1000"}}, Names::ATTR_VALUE_STATUS_OK},
        StatusCase{"AFailedDriveWinsOverGaps", mapsOf({0, 1}, {0}, {}, {4}), TWO_DRIVES, {{0, 8, 100}}, {},
                   Names::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE},
        StatusCase{"ABadDataDrive", mapsOf({0, 1}, {0}), {drive(0, 1000, 10, 512), unusable(drive(1, 1000, 10, 512))}, {{0, 0, 100}}, {},
                   Names::ATTR_VALUE_STATUS_FAILED},
        StatusCase{"AnErasingLogicalDrive", mapsOf({0, 1}, {0}), TWO_DRIVES, {{0, 0, 100, 0, 15}}, {},
                   Names::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE},
        StatusCase{"Gaps", mapsOf({0, 1}, {0}), TWO_DRIVES, {{0, 8, 100}}, {}, Names::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS},
        StatusCase{"ASpareOneBlockTooSmall", mapsOf({0, 1}, {0}, {8}), TWO_DRIVES, {{0, 0, 100}}, {{8, "999"}},
                   Names::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL},
        StatusCase{"ASpareWithoutASizeIsIgnored", mapsOf({0, 1}, {0}, {8}), TWO_DRIVES, {{0, 0, 100}}, {{8, nullptr}},
                   Names::ATTR_VALUE_STATUS_OK},
        StatusCase{"ASpareOfAnotherArrayIsIgnored", mapsOf({0, 1}, {0}, {8}), TWO_DRIVES, {{0, 0, 100}}, {{9, "1"}},
                   Names::ATTR_VALUE_STATUS_OK},
        StatusCase{"Initializing", mapsOf({0, 1}, {0}), TWO_DRIVES, {{0, 0, 100, 0, 19}}, {},
                   Names::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE}),
    [](const auto& info) { return std::string(info.param.name); });

// The geometry succeeds here and the status command then fails, so the read must report the
// failure and leave the earlier status standing instead of deriving one from half the facts.
TEST(ArrayStatus, AFailedCommandKeepsTheStatusAndFailsTheRead)
{
    ArraySetup setup({{0}, {0}});
    answerDrives(setup.stub, {drive(0, 1000, 10, 512)});
    setup.stub.fail(CONTROLLER_HANDLE, STATUS);
    publish(*setup.array, Names::ATTR_NAME_STATUS, "EARLIER");
    EXPECT_FALSE(ReadsTest::perform(*setup.array, new ReadArrayInfo).IsSuccess());
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_STATUS), "EARLIER");
}

// Goes through three states on one array: controller flag off, flag on with a drive failed by the
// rebuild, and flag on with that drive well again. The failure is recorded in the drive's own
// status attribute, not in the array's map of failed drives.
TEST(ArrayStatus, PredictiveSpareRebuildFailuresOnlyWhileTheControllerRebuildsPredictively)
{
    ArraySetup setup({{0, 1}, {}});
    answerDrives(setup.stub, TWO_DRIVES);
    auto failed = setup.tree.addPhysicalDrive(1, 0x7001);
    publish(*failed, Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA);
    ReadsTest::perform(*setup.array, new ReadArrayInfo);
    // With the controller flag off the attribute is missing altogether, even though a drive has
    // the matching status; missing and false mean different things.
    EXPECT_FALSE(setup.array->HasAttribute(Names::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD));
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_PREDICTIVE_SPARE_REBUILD, true);
    ReadsTest::perform(*setup.array, new ReadArrayInfo);
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD),
              Names::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_TRUE);
    // The next read must replace the earlier true by false, not merely leave it or remove it.
    publish(*failed, Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_OK);
    ReadsTest::perform(*setup.array, new ReadArrayInfo);
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD),
              Names::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE);
}

// The array type, from the types of its logical drives, inside a re-enumeration.
struct TypeCase {
    const char* name;
    // The array type from before the read, or null for none. It matters because a cache array
    // keeps its type whatever its logical drives say.
    const char* earlier;
    std::vector<const char*> logicalDriveTypes;
    const char* type;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class ArrayType : public ::testing::TestWithParam<TypeCase> {};

// Derives the type from attributes already in the tree. No replies are filed, as none should be
// asked for.
TEST_P(ArrayType, FollowsItsLogicalDrives)
{
    const TypeCase& c = GetParam();
    ArraySetup setup({{0}});
    if (c.earlier != nullptr)
        publish(*setup.array, Names::ATTR_NAME_ARRAY_TYPE, c.earlier);
    std::uint16_t number = 0;
    for (const char* type : c.logicalDriveTypes) {
        // The third argument hangs the logical drive under the array being read, which is where
        // the read looks for the types.
        auto logicalDrive = setup.tree.addLogicalDrive(number, 0x5000 + number, setup.array.get());
        ++number;
        // A null type leaves the drive without the attribute, which must count as a mismatch and
        // not be skipped.
        if (type != nullptr)
            publish(*logicalDrive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, type);
    }
    EXPECT_TRUE(ReadsTest::perform(*setup.array, new ReadArrayInfo, true).IsSuccess());
    // Nothing may be sent to the controller during a re-enumeration, so the stub's record must be
    // empty.
    EXPECT_TRUE(setup.stub.tolk.empty());
    EXPECT_EQ(textOf(*setup.array, Names::ATTR_NAME_ARRAY_TYPE), c.type);
}

const char* const LD_PRIMARY = DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY;
const char* const LD_BACKUP = DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP;
const char* const LD_CACHE = DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
const char* const LD_DATA = DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;

// A special type needs all logical drives to agree: two backups make a backup array and two cache
// drives a cache array. A primary beside a backup, a data drive beside a cache drive, or an
// untyped drive beside a primary falls back to data, and so does an array with no logical drives.
INSTANTIATE_TEST_SUITE_P(
    ArrayReads, ArrayType,
    ::testing::Values(TypeCase{"NoLogicalDrives", nullptr, {}, Names::ATTR_VALUE_ARRAY_TYPE_DATA},
                      TypeCase{"MixedSplitMirrorHalves", nullptr, {LD_PRIMARY, LD_BACKUP}, Names::ATTR_VALUE_ARRAY_TYPE_DATA},
                      TypeCase{"AllBackups", nullptr, {LD_BACKUP, LD_BACKUP}, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP},
                      TypeCase{"AllCache", nullptr, {LD_CACHE, LD_CACHE}, Names::ATTR_VALUE_ARRAY_TYPE_CACHE},
                      TypeCase{"ADataDriveAnywhere", nullptr, {LD_CACHE, LD_DATA}, Names::ATTR_VALUE_ARRAY_TYPE_DATA},
                      TypeCase{"AnUntypedDrive", nullptr, {LD_PRIMARY, nullptr}, Names::ATTR_VALUE_ARRAY_TYPE_DATA},
                      TypeCase{"ACacheArrayStaysCache", Names::ATTR_VALUE_ARRAY_TYPE_CACHE, {LD_DATA}, Names::ATTR_VALUE_ARRAY_TYPE_CACHE}),
    [](const auto& info) { return std::string(info.param.name); });

// The progress of a running rebuild or expansion, on the drive and in the result.
struct ProgressCase {
    const char* name;
    std::uint8_t status;
    std::uint32_t left;
    // The whole against which a rebuild is measured. An expansion is measured against the useable
    // blocks, which the test fixes at 2000, so the two wholes differ and a mix-up shows in the
    // percentage.
    const char* blocksPerDrive;
    Expected expected;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class ExpandRebuildProgress : public ::testing::TestWithParam<ProgressCase> {};

// Checks the same attributes in two places, on the drive and in the operation's result, since
// callers may read either.
TEST_P(ExpandRebuildProgress, IsPublishedOnTheDriveAndInTheResult)
{
    const ProgressCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addLogicalDrive(2, 0x5002);
    publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, c.blocksPerDrive);
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "2000");
    // Left over from an earlier run. It must be gone or replaced afterwards, so a finished
    // expansion does not go on showing blocks left.
    publish(*drive, DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "EARLIER");
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitStatus = c.status;
    status.dwBlocksLeftToRecover = c.left;
    stub.answer(CONTROLLER_HANDLE, STATUS, bytesOf(status), 2);
    const Core::OperationReturn result = ReadsTest::perform(*drive, new Operations::ReadExpandRebuildInfo);
    EXPECT_TRUE(result.IsSuccess());
    // Starts from all four progress attributes being absent and lets the case override some. A
    // case thus also proves that nothing else was published: a rebuild must not leave expansion
    // figures.
    const Expected all = overriding({{DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, ABSENT},
                                     {DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, ABSENT},
                                     {DriveNames::ATTR_NAME_EXPAND_PERCENT_COMPLETE, ABSENT},
                                     {DriveNames::ATTR_NAME_REBUILD_PERCENT_COMPLETE, ABSENT}},
                                    c.expected);
    expectAttributes(*drive, all);
    expectAttributes(result, all);
}

// With 250 of 1000 blocks per drive left, a rebuild is at 75 percent; with 500 of 2000 useable
// blocks left, an expansion is too. Status 4 and 12 are still waiting, so they give 0 percent and
// no blocks left. If the whole is 0, or more is left than the whole, as with 1001 of 1000 or 2001
// of 2000, the percentage is dropped and the count still published. Exactly the whole left is
// valid and gives 0 percent. Status 0 publishes no progress, although the reply still holds 250.
INSTANTIATE_TEST_SUITE_P(
    ArrayReads, ExpandRebuildProgress,
    ::testing::Values(ProgressCase{"Rebuilding", 5, 250, "1000",
                                   {{DriveNames::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "75.000000"},
                                    {DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "250"}}},
                      ProgressCase{"ReadyToRebuild", 4, 250, "1000", {{DriveNames::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "0.000000"}}},
                      ProgressCase{"Expanding", 10, 500, "1000",
                                   {{DriveNames::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "75.000000"},
                                    {DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "500"}}},
                      ProgressCase{"QueuedForExpansion", 12, 500, "1000", {{DriveNames::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "0.000000"}}},
                      ProgressCase{"NoPercentWithoutBlocks", 5, 250, "0", {{DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "250"}}},
                      ProgressCase{"NoPercentForMoreLeftThanThereIs", 5, 1001, "1000",
                                   {{DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "1001"}}},
                      ProgressCase{"NothingRebuiltWhileEveryBlockIsLeft", 5, 1000, "1000",
                                   {{DriveNames::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "0.000000"},
                                    {DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "1000"}}},
                      ProgressCase{"NothingExpandedWhileEveryBlockIsLeft", 10, 2000, "1000",
                                   {{DriveNames::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "0.000000"},
                                    {DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "2000"}}},
                      ProgressCase{"NoPercentForOneBlockMoreThanThereIs", 10, 2001, "1000",
                                   {{DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "2001"}}},
                      ProgressCase{"DoneWhenOk", 0, 250, "1000", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter goes by attributes on the drive. A status and the two block counts are not enough;
// once a count of blocks left is added to the same drive, the operation becomes available.
TEST(ExpandRebuildProgress, IsOfferedOnlyOnDrivesWithProgressAttributes)
{
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addLogicalDrive(2, 0x5002);
    Operations::ReadExpandRebuildInfo operation;
    const Common::shared_ptr<Core::Filter> filter = operation.GetFilter();
    publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
    publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, "1");
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1");
    EXPECT_FALSE(filter->Apply(drive).m_available);
    publish(*drive, DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "1");
    EXPECT_TRUE(filter->Apply(drive).m_available);
}

// A failed status command must still clear the old progress, as figures nobody can confirm would
// mislead. The drive's status is not progress and stays as it was.
TEST(ExpandRebuildProgress, AFailedReadPublishesNothing)
{
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addLogicalDrive(2, 0x5002);
    publish(*drive, DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "EARLIER");
    publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_RECOVERING);
    stub.fail(CONTROLLER_HANDLE, STATUS);
    EXPECT_FALSE(ReadsTest::perform(*drive, new Operations::ReadExpandRebuildInfo).IsSuccess());
    EXPECT_FALSE(drive->HasAttribute(DriveNames::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
    EXPECT_EQ(textOf(*drive, DriveNames::ATTR_NAME_STATUS), DriveNames::ATTR_VALUE_STATUS_RECOVERING);
}

// A member the array reports failed is passed over: the figures and the free space come from
// the members that hold their share; only an array with no such member has no figures.
TEST(ArrayDriveGeometry, AMemberTheArrayReportsFailedIsPassedOver)
{
    // Drive 1 is in the data map and in the map of failed drives, and its reply is unusable with 0
    // blocks. If it were read like the others, it would zero the figures. The free space is still
    // (1000 - 10) * 2 = 1980, because the failed member keeps its place in the drive count.
    ArraySetup setup(mapsOf({0, 1}, {}, {}, {1}));
    answerDrives(setup.stub, {drive(0, 1000, 10, 512), unusable(drive(1, 0, 0, 512))});
    EXPECT_TRUE(ReadsTest::perform(*setup.array, new ReadArrayInfo).IsSuccess());
    expectAttributes(*setup.array, {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000"},
                                    {Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "10"},
                                    {Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"},
                                    {Names::ATTR_NAME_FREE_BLOCKS, "1980"},
                                    {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE}});
    std::vector<std::uint32_t> identified;
    for (const ReadsTest::TolkSent& sent : setup.stub.sentWith(IDENTIFY_PHYSICAL_DRIVE))
        identified.push_back(sent.address >> 24);
    // The failed member is skipped before any command goes out, so drive 0 is the sole one
    // identified.
    EXPECT_EQ(identified, (std::vector<std::uint32_t>{0}));

    // Both replies are good this time, so the failure below can come only from the map, which
    // reports both members failed.
    ArraySetup allFailed(mapsOf({0, 1}, {}, {}, {0, 1}));
    answerDrives(allFailed.stub, {drive(0, 1000, 10, 512), drive(1, 1000, 10, 512)});
    bool erasing = false;
    // Unlike an array without data drives, which returns true and has no total, an array whose
    // members have all failed returns false and publishes 0.
    EXPECT_FALSE(ReadArrayInfo::publishPhysicalDriveGeometry(*allFailed.array, erasing));
    expectAttributes(*allFailed.array, {{Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "0"}});
}

} // namespace
