/*
 * Checks switching an array between the accelerated path and independent mode. The change touches
 * two blocks on the controller: a cache status shared by the drives, whose map says which have
 * their accelerator off, and one configuration per logical drive with a bypass bit. Both are read,
 * edited and written back whole. The order depends on the direction, so that no drive has its
 * accelerator and its bypass bit on together. The stub records the opcodes, and the tests compare
 * the full sequence.
 */
#include "operations/presentation/WriteManageLogicalDriveAcceleration.h"

#include <cstring>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;

std::string text(const Core::AttributeSource& source, const char* name) { return source.GetValueFor(name).c_str(); }

// The sense commands read a block and the set commands write it back, so each change shows up as a
// pair in the recorded opcodes.
constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SET_CONFIGURATION = 0x51;
constexpr std::uint8_t SENSE_CACHE_STATUS = 0xC1;
constexpr std::uint8_t SET_CACHE_STATUS = 0xC0;
constexpr const char* PATH = ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
constexpr const char* INDEPENDENT = ArrayNames::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT;

// Logical drives 0 and 1 on the array, drive 2 on another array with its accelerator on; the
// configuration of each drive carries a marker byte that must go back unchanged.
struct AccelerationTree : ReadsTest::DriveTree {
    // Leaving the mode null publishes no acceleration mode on the array, which the operation
    // treats like independent.
    explicit AccelerationTree(const char* mode)
    {
        if (mode != nullptr)
            ReadsTest::publish(*array, ArrayNames::ATTR_NAME_ACCELERATION_MODE, mode);
        for (std::uint16_t number : {0, 1})
            ReadsTest::publish(*addLogicalDrive(number, 0x5000 + number), LogicalNames::ATTR_NAME_ARRAY_ACCELERATOR,
                               LogicalNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        // This drive lies outside the array under test. It shows that the accelerator map is
        // worked out for all the drives and not just the changed ones.
        auto other = addArray(1, {{5}});
        ReadsTest::publish(*addLogicalDrive(2, 0x5002, other.get()), LogicalNames::ATTR_NAME_ARRAY_ACCELERATOR,
                           LogicalNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        LOGICAL_DRIVE_CONFIG record{};
        // Bit 0x08 is the bypass bit and 0x01 is an unrelated flag that must survive: 0x01 | 0x08
        // = 0x09 with the path on, 0x01 with it off.
        record.bMoreUnitFlags = mode != nullptr && std::string(mode) == PATH ? 0x09 : 0x01;
        Bytes bytes = ReadsTest::bytesOf(record);
        bytes.resize(512);
        bytes[400] = 0xAB;
        // One answer serves both drives, so each configuration read returns the same bytes.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytes);
        Bytes cache(512);
        // Marker in the cache block. It must come back in the write, as the rest of the block is
        // not the operation's to change.
        cache[300] = 0xCD;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CACHE_STATUS, cache);
    }

    Core::OperationReturn perform(const char* mode)
    {
        auto* operation = new Operations::WriteManageLogicalDriveAcceleration;
        if (mode != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(ArrayNames::ATTR_NAME_ACCELERATION_MODE, Core::AttributeValue(mode))});
        return ReadsTest::perform(*array, operation);
    }

    ReadsTest::ControllerStub stub;
};

// Reads the map from the first four bytes of the block. A set bit n means that the accelerator of
// logical drive n is off. Copying the bytes avoids any alignment demand on the buffer.
std::uint32_t disabledMap(const ReadsTest::TolkSent& write)
{
    std::uint32_t map = 0;
    std::memcpy(&map, write.data.data(), sizeof map);
    return map;
}

TEST(WriteManageLogicalDriveAccelerationTest, SwitchingOnTakesTheAcceleratorFirstAndSetsEachBypassBit)
{
    AccelerationTree tree(INDEPENDENT);
    EXPECT_EQ(text(tree.perform(PATH), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The cache pair comes once for the array, followed by one configuration pair for each of its
    // two drives, six commands in all.
    EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_CACHE_STATUS, SET_CACHE_STATUS, SENSE_CONFIGURATION,
                                                               SET_CONFIGURATION, SENSE_CONFIGURATION, SET_CONFIGURATION}));
    const auto cache = tree.stub.sentWith(SET_CACHE_STATUS).at(0);
    // 1 << 2 is 0x4, and its complement 0xFFFFFFFB has only bit 2 clear. Bits of drives that do
    // not exist are set as well.
    EXPECT_EQ(disabledMap(cache), ~std::uint32_t{1U << 2}) << "only drive 2 keeps its accelerator";
    EXPECT_EQ(cache.data[offsetof(CACHE_CONFIG_STATUS, bDisableFlag)], 0);
    EXPECT_EQ(cache.data[300], 0xCD);
    for (const ReadsTest::TolkSent& write : tree.stub.sentWith(SET_CONFIGURATION)) {
        EXPECT_EQ(write.data[offsetof(LOGICAL_DRIVE_CONFIG, bMoreUnitFlags)], 0x09);
        EXPECT_EQ(write.data[400], 0xAB);
    }
}

TEST(WriteManageLogicalDriveAccelerationTest, SwitchingOffClearsTheBitsFirstAndGivesTheAcceleratorBack)
{
    AccelerationTree tree(PATH);
    EXPECT_EQ(text(tree.perform(INDEPENDENT), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The reverse of switching on: both bypass bits are cleared before the accelerator is given
    // back.
    EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_CONFIGURATION, SET_CONFIGURATION, SENSE_CONFIGURATION,
                                                               SET_CONFIGURATION, SENSE_CACHE_STATUS, SET_CACHE_STATUS}));
    // Drives 0, 1 and 2 now have it on, so the complement of 0x7 gives 0xFFFFFFF8. Drive 2 keeps
    // the state it had.
    EXPECT_EQ(disabledMap(tree.stub.sentWith(SET_CACHE_STATUS).at(0)), ~std::uint32_t{0x7});
    for (const ReadsTest::TolkSent& write : tree.stub.sentWith(SET_CONFIGURATION))
        EXPECT_EQ(write.data[offsetof(LOGICAL_DRIVE_CONFIG, bMoreUnitFlags)], 0x01);
}

TEST(WriteManageLogicalDriveAccelerationTest, ArgumentsAndTheModeAlreadySetSendNothing)
{
    struct Case {
        const char* current;
        const char* requested;
        const char* status;
    };
    // The lower-case text is refused, so the value must match exactly. In the last case no mode is
    // published, and asking for independent counts as already set.
    const Case cases[] = {
        {INDEPENDENT, nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {INDEPENDENT, "attr_value_acceleration_mode_accelerated_io_path", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {PATH, PATH, Status::ATTR_VALUE_STATUS_SUCCESS},
        {INDEPENDENT, INDEPENDENT, Status::ATTR_VALUE_STATUS_SUCCESS},
        {nullptr, INDEPENDENT, Status::ATTR_VALUE_STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        AccelerationTree tree(c.current);
        const Core::OperationReturn result = tree.perform(c.requested);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << (c.requested ? c.requested : "(none)");
        // No sense command is sent either, so both the argument and the present mode are checked
        // before the controller is addressed.
        EXPECT_TRUE(tree.stub.opcodes().empty()) << (c.requested ? c.requested : "(none)");
    }
}

TEST(WriteManageLogicalDriveAccelerationTest, AFailedWriteStopsLaterWritesButNotTheReads)
{
    AccelerationTree tree(INDEPENDENT);
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SET_CONFIGURATION);
    EXPECT_NE(text(tree.perform(PATH), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The first drive's write fails. The second drive's configuration is still read, but its write
    // is left out. No cache command follows, so the accelerator setting written at the start is
    // not taken back.
    EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_CACHE_STATUS, SET_CACHE_STATUS, SENSE_CONFIGURATION,
                                                               SET_CONFIGURATION, SENSE_CONFIGURATION}));
}

} // namespace
