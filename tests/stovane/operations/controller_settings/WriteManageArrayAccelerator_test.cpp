/*
 * Checks how the array accelerator operation reads a controller's cache record, changes it and
 * writes it back, and when and with what choices the operation is offered. The AcceleratorRun
 * tests script the record as the answer to the read, run manageArrayAccelerator on a small tree of
 * logical drives, and inspect the bytes of the command sent afterwards. Tree and record must be
 * prepared before the run, because the record is put in the script at that moment. The later tests
 * send no commands: they apply the operation's filter to trees that each break a condition, and
 * walk the capability tree it builds for the controller.
 */
#include "operations/controller_settings/WriteManageArrayAccelerator.h"

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/operations/controller_settings/ControllerSettingsTree.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::putWord;

using namespace ControllerSettingsTest;
namespace Cap = Interface::MAVEMod::Capability;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;
using Bytes = std::vector<std::uint8_t>;
using Action = Core::DeviceOperation::EnAction;

// Opcode by which written() tells the write apart from the read that precedes it in the sent list.
constexpr std::uint8_t SET_CACHE = 0xC0;
// The offsets come from the payload structure itself, so the plain byte vectors used here follow
// the layout if its fields move.
constexpr std::size_t DISABLE_FLAG = offsetof(CACHE_CONFIG_STATUS, bDisableFlag);
constexpr std::size_t CONFIGURATION_FLAGS = offsetof(CACHE_CONFIG_STATUS, bCacheConfigurationFlags);
constexpr std::size_t READ_SIZE = offsetof(CACHE_CONFIG_STATUS, wReadCacheSize);
constexpr std::size_t WRITE_SIZE = offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize);
constexpr std::size_t TOTAL_SIZE = offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize);
constexpr std::size_t EXTENDED_OFFSET = offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap);
// A bit within the byte at CONFIGURATION_FLAGS. The battery test sets it in the record that is
// read to stand for unbacked writes being already on.
constexpr std::uint8_t NO_BATTERY_WRITE_CACHE = 0x02;
constexpr std::uint8_t WAIT_FOR_CACHE_ROOM = 0x04;

// Copies four bytes out in host order; memcpy avoids an unaligned access. Nothing checks the
// range, so offset + 4 must lie within the vector. Callers therefore assert that the run succeeded
// before they look at what it wrote.
std::uint32_t dwordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The two-byte counterpart of dwordAt, with the same demand on the caller: offset + 2 must not
// pass the end.
std::uint16_t wordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A controller with a good battery whose drives 0 and 1 use the accelerator and drive 2 does
// not; drive 3 is a cache volume, drive 4 the data volume it caches.
class AcceleratorRun : public ::testing::Test {
protected:
    // Gives the published tree and the sensed record deliberately different views of the drives,
    // so a test can tell which of the two a written map was built from.
    AcceleratorRun()
    {
        publishText(*tree.controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT, "1");
        publishText(*tree.controller, Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_OK);
        drives.push_back(tree.volume(0, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
        drives.push_back(tree.volume(1, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
        drives.push_back(tree.volume(2, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED));
        drives.push_back(tree.volume(3, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED));
        // Drive 3 is published as disabled and as a cache volume, yet the record below has its bit
        // clear, meaning on. A map patched from the record would keep drive 3 on; one built from
        // the tree does not.
        publishText(*drives[3], Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
        drives.push_back(tree.volume(4, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
        publishText(*drives[4], Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
        // 0xE4 is 1110 0100, and a set bit means off: drives 2, 5, 6 and 7. The bytes after it
        // stay zero, so bits 8 to 31 also read as on although the tree has no such drives; a
        // rebuilt map turns them off.
        sensed[0] = 0xE4;  // drives 0, 1, 3 and 4 on
        // The two parts add up to the total, 100 + 300 = 400. A cache handed over to reads is thus
        // distinguishable from an untouched split: 400 and 0 against 100 and 300.
        putWord(sensed, READ_SIZE, 100);
        putWord(sensed, WRITE_SIZE, 300);
        putWord(sensed, TOTAL_SIZE, 400);
        // Neither 0x02 nor 0x04 is set in 0x81, so a switch that is turned on shows up as an added
        // bit, and the two bits already there must survive.
        sensed[CONFIGURATION_FLAGS] = 0x81;
        // A nonzero byte late in the record, so that comparing whole records also catches a write
        // that loses the tail.
        sensed[500] = 0x5A;
    }

    // Returns the id the tree published for the drive, which is what the operation matches its
    // arguments against. The index is the position in drives, equal here to the number passed to
    // volume().
    std::string idOf(std::size_t drive) const { return drives[drive]->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str(); }

    // Queues the current sensed record as the answer to the read, then runs the operation with the
    // given arguments. Changes to sensed after this call have no effect on it. Only the read is
    // scripted; the write that follows gets the device's unscripted answer, which the tests rely
    // on being a success.
    Core::OperationReturn run(const std::vector<std::tuple<Action, const char*, std::string>>& arguments)
    {
        controller.script.add(TestSupport::ScriptedReply::withData(sensed));
        Operations::WriteManageArrayAccelerator operation;
        for (const auto& [action, name, value] : arguments)
            operation.SetArgument(Core::DeviceOperation::Argument(
                action, Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
        return Operations::manageArrayAccelerator(operation, tree.controller, controller);
    }

    Core::OperationReturn runDrive(Action action, std::size_t drive)
    {
        return run({{action, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, idOf(drive)}});
    }

    // Finds the first cache write in the sent list. A test that runs several cases must replace
    // the controller device between them, or it would keep seeing the first case's data. The
    // result is empty if no write was sent, so it must not be passed to dwordAt or wordAt then.
    Bytes written() const
    {
        for (const auto& command : controller.sent)
            if (command.request.opcode == SET_CACHE)
                return command.data;
        return {};
    }

    // The first four bytes of the written record, one bit per drive with a set bit meaning off.
    // With a drive limit of 64 this field is written as zero and the map is found at the extended
    // offset instead.
    std::uint32_t writtenMap() const { return dwordAt(written(), 0); }

    // Runs without arguments on the device over a channel that answers the record, and checks
    // the cache sizes written back: the record's own, or the whole cache for reads.
    void expectSizesWritten(const Common::shared_ptr<Core::Device>& device, const Bytes& record, bool moved,
                            const char* name) const
    {
        // Uses a channel of its own, so sent[0] is the read and sent[1] the write, whatever the
        // fixture's controller has seen. The expected numbers are those the fixture puts in
        // sensed, so the record passed in must keep its sizes.
        TestSupport::ScriptedTOLKDevice channel;
        channel.script.add(TestSupport::ScriptedReply::withData(record));
        Operations::WriteManageArrayAccelerator operation;
        // An operation without arguments still writes the record back, which is what lets the
        // battery rule be seen alone. A failed ASSERT leaves only this helper; the caller's loop
        // goes on with its next case, hence the name in each message.
        ASSERT_TRUE(Operations::manageArrayAccelerator(operation, device, channel).IsSuccess()) << name;
        ASSERT_EQ(channel.sent.size(), 2u) << name;
        const Bytes& sizes = channel.sent[1].data;
        EXPECT_EQ(wordAt(sizes, READ_SIZE), moved ? 400 : 100) << name;
        EXPECT_EQ(wordAt(sizes, WRITE_SIZE), moved ? 0 : 300) << name;
    }

    ConfiguredController tree;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> drives;
    TestSupport::ScriptedTOLKDevice controller;
    Bytes sensed = Bytes(sizeof(CACHE_CONFIG_STATUS), 0);
};

// The record keeps the drives whose cache is off: the complement of those on.
std::uint32_t offMapOf(std::uint32_t on) { return ~on; }

TEST_F(AcceleratorRun, LogicalDriveArgumentsBuildTheMapOverTheDrivesNowOn)
{
    struct Case {
        Action action;
        std::size_t drive;
        std::uint32_t on;
    };
    // ADD and REMOVE start from the drives published as enabled, 0, 1 and 4; SET starts from none
    // and adds the named drive; MODIFY ends with no named drive on, whichever it is given. Drive 4
    // is put on and drive 3 off in each row regardless of the argument. REMOVE of drive 1, for
    // example, leaves 0 and 4: 0x01 + 0x10 = 0x11.
    const Case cases[] = {
        {Core::DeviceOperation::ACTION_ADD, 2, 0x17},     // 0, 1, 2 and the cached data volume 4
        {Core::DeviceOperation::ACTION_REMOVE, 1, 0x11},  // 0 and 4
        {Core::DeviceOperation::ACTION_SET, 2, 0x14},     // only 2 and 4
        {Core::DeviceOperation::ACTION_MODIFY, 0, 0x10},  // only 4
        {Core::DeviceOperation::ACTION_SET, 3, 0x10},     // a cache volume stays off
        {Core::DeviceOperation::ACTION_ADD, 3, 0x13},
        {Core::DeviceOperation::ACTION_REMOVE, 4, 0x13},  // the cached data volume stays on
        {Core::DeviceOperation::ACTION_MODIFY, 4, 0x10},
    };
    for (const Case& item : cases) {
        // A fresh device drops the commands and replies of the previous case, which written()
        // would otherwise find first.
        controller = TestSupport::ScriptedTOLKDevice();
        ASSERT_TRUE(runDrive(item.action, item.drive).IsSuccess());
        // For the first row the on map 0x17 becomes 0xFFFFFFE8 in the record: bits 0, 1, 2 and 4
        // clear, all others set, including those of drives that do not exist.
        EXPECT_EQ(writtenMap(), offMapOf(item.on)) << item.action << " " << item.drive;
        EXPECT_EQ(written()[DISABLE_FLAG], 0);
    }
}

TEST_F(AcceleratorRun, UnknownDriveStillRebuildsTheMap)
{
    // An id that matches no drive is no error. The SET still empties the map, after which only the
    // cached data volume 4 is on; had the map been left alone it would still read 0xE4.
    ASSERT_TRUE(run({{Core::DeviceOperation::ACTION_SET, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "nobody"}}).IsSuccess());
    EXPECT_EQ(writtenMap(), offMapOf(0x10));
}

TEST_F(AcceleratorRun, NoDriveLeftDisablesTheCache)
{
    // Without its association drive 4 is an ordinary drive, no longer forced on, so MODIFY can
    // leave the map with no drive on at all. That is the case in which the disable flag has to be
    // set.
    drives[4]->UnpublishAttribute(Volume::ATTR_NAME_CACHING_ASSOCIATION);
    ASSERT_TRUE(runDrive(Core::DeviceOperation::ACTION_MODIFY, 0).IsSuccess());
    EXPECT_EQ(writtenMap(), 0xFFFFFFFFu);
    EXPECT_EQ(written()[DISABLE_FLAG], 1);
}

// Switches and arguments the operation does not know leave the map, the disable flag and the
// rest of the record as read.
TEST_F(AcceleratorRun, SwitchesAndUnknownArgumentsLeaveTheMapAsRead)
{
    // The switch is published as off: it is the presence of the attribute that lets the argument
    // take effect, not its value. SwitchesNeedTheirSupport covers its absence.
    publishText(*tree.controller, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE);
    publishPrivate(*tree.controller, Controller::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                   Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE);
    // The drives in the tree are on, so a set disable flag disagrees with them, and the comparison
    // below would show it if this run worked the flag out again.
    sensed[DISABLE_FLAG] = 1;
    putWord(sensed, EXTENDED_OFFSET, 300);
    struct Case {
        Action action;
        const char* name;
        std::string value;
        std::uint8_t flags;
    };
    // Only SET with a known value changes a switch: 0x81 | 0x04 = 0x85 and 0x81 | 0x02 = 0x83. The
    // value "maybe" does not turn its bit on, ADD is ignored for a switch, and an action outside
    // those handled leaves the map alone even under the unique id name.
    const Case cases[] = {
        {Core::DeviceOperation::ACTION_SET, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE, 0x85},
        {Core::DeviceOperation::ACTION_SET, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE, Volume::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED, 0x83},
        {Core::DeviceOperation::ACTION_SET, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE, "maybe", 0x81},
        {Core::DeviceOperation::ACTION_ADD, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE, 0x81},
        {static_cast<Action>(16), Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "", 0x81},
        {Core::DeviceOperation::ACTION_SET, "ATTR_NAME_SOMETHING_ELSE", "x", 0x81},
    };
    for (const Case& item : cases) {
        controller = TestSupport::ScriptedTOLKDevice();
        ASSERT_TRUE(run({{item.action, item.name, item.value}}).IsSuccess()) << item.name;
        // Starts from the record as read and changes one byte, so each other byte, the map
        // included, is checked for being carried over.
        Bytes expected = sensed;
        expected[CONFIGURATION_FLAGS] = item.flags;
        EXPECT_EQ(written(), expected) << item.name << " " << item.value;
    }
}

TEST_F(AcceleratorRun, SwitchesNeedTheirSupport)
{
    // Neither support attribute is published here. With the flags at zero, any bit set by an
    // argument would show. The run succeeds and still writes the record: unsupported switches are
    // dropped, not refused, since written() would be empty without a write.
    sensed[CONFIGURATION_FLAGS] = 0;
    ASSERT_TRUE(run({{Core::DeviceOperation::ACTION_SET, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE},
                     {Core::DeviceOperation::ACTION_SET, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE, Volume::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED}})
                    .IsSuccess());
    EXPECT_EQ(written(), sensed);
}

// Without a good battery and without a supported no-battery write cache on, every run hands
// the whole cache to reads.
TEST_F(AcceleratorRun, BatteryRuleMovesTheCacheToReads)
{
    struct Case {
        const char* name;
        const char* batteries;
        const char* status;
        bool unbackedWrites;
        bool moved;
    };
    // The second row has a good status but no battery and the third has batteries but a bad
    // status, so both conditions are needed. Support for unbacked writes is published in all four
    // rows; only the last also has the bit set in the record, and that alone keeps the split.
    const Case cases[] = {
        {"good battery", "1", Controller::ATTR_VALUE_BATTERY_STATUS_OK, false, false},
        {"no battery", "0", Controller::ATTR_VALUE_BATTERY_STATUS_OK, false, true},
        {"failed battery", "2", "ATTR_VALUE_BATTERY_STATUS_FAILED", false, true},
        {"no battery, writes without one", "0", Controller::ATTR_VALUE_BATTERY_STATUS_OK, true, false},
    };
    for (const Case& item : cases) {
        // A new tree for each case keeps battery values from carrying over, and holds none of the
        // fixture's published attributes.
        ConfiguredController plain;
        publishText(*plain.controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT, item.batteries);
        publishText(*plain.controller, Controller::ATTR_NAME_BATTERY_STATUS, item.status);
        publishPrivate(*plain.controller, Controller::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                       Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE);
        Bytes record = sensed;
        record[CONFIGURATION_FLAGS] = item.unbackedWrites ? NO_BATTERY_WRITE_CACHE : 0;
        expectSizesWritten(plain.controller, record, item.moved, item.name);
    }
}

// A storage system publishes no battery of its own: the rule follows the battery of its array
// controller, so a good one there keeps the split as read.
TEST_F(AcceleratorRun, AStorageSystemsBatteryIsThatOfItsArrayController)
{
    struct Case {
        const char* name;
        const char* batteries;
        bool moved;
    };
    const Case cases[] = {
        {"good battery", "2", false},
        {"no battery", "0", true},
    };
    for (const Case& item : cases) {
        const Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
        Schema::StorageSystem::ControllerInfo path;
        path.handle = ReadsTest::CONTROLLER_HANDLE;
        const auto system = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                                          path, 32, 128, "CHASSIS7", "MALVORTH 2000   ", "")));
        // The battery is published on this inner controller only, while the operation runs on the
        // storage system above it. The differing results of the two cases can therefore come only
        // from the search below the system.
        const auto inner = SchemaTest::Attach(*system, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                           ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "controller")));
        publishText(*inner, Controller::ATTR_NAME_BATTERY_PACK_COUNT, item.batteries);
        publishText(*inner, Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_OK);
        // The sensed flags are 0x81, without the unbacked write bit, so the battery count alone
        // decides whether the sizes move.
        expectSizesWritten(system, sensed, item.moved, item.name);
    }
}

TEST_F(AcceleratorRun, FailuresAreReportedAndAFailedReadWritesNothing)
{
    controller.script.add(TestSupport::ScriptedReply::transportFailure(5));
    Operations::WriteManageArrayAccelerator operation;
    EXPECT_FALSE(Operations::manageArrayAccelerator(operation, tree.controller, controller).IsSuccess());
    // One command means the read was tried and nothing followed it: without a record there is
    // nothing valid to write back.
    EXPECT_EQ(controller.sent.size(), 1u);

    TestSupport::ScriptedTOLKDevice failingWrite;
    failingWrite.script.add(TestSupport::ScriptedReply::withData(sensed));
    failingWrite.script.add(TestSupport::ScriptedReply::transportFailure(5));
    // The read succeeds and the write fails, and the failure must reach the caller. Two commands
    // in all also show that the write is not repeated.
    EXPECT_FALSE(Operations::manageArrayAccelerator(operation, tree.controller, failingWrite).IsSuccess());
    EXPECT_EQ(failingWrite.sent.size(), 2u);
}

// A controller of more than 32 logical drives whose record has no room for the extended map
// is refused before anything is written.
TEST_F(AcceleratorRun, ExtendedMapOutsideTheRecordWritesNothing)
{
    controller.logicalDriveLimit = 64;
    // A map for 64 drives takes 64 / 8 = 8 bytes, so from 508 it would run to 516, past the end of
    // the record. The single command counted below is the read.
    putWord(sensed, EXTENDED_OFFSET, 508);
    EXPECT_FALSE(runDrive(Core::DeviceOperation::ACTION_ADD, 2).IsSuccess());
    EXPECT_EQ(controller.sent.size(), 1u);
}

TEST_F(AcceleratorRun, ExtendedMapGoesToItsOffset)
{
    controller.logicalDriveLimit = 64;
    putWord(sensed, EXTENDED_OFFSET, 300);
    ASSERT_TRUE(runDrive(Core::DeviceOperation::ACTION_SET, 2).IsSuccess());
    // The record was read with 0xE4 here, so the zero shows that the short map is cleared, not
    // kept, once the extended one is in use.
    EXPECT_EQ(writtenMap(), 0u);
    const Bytes record = written();
    // Eight bytes for 64 drives, from 300 up to but not including 308. SET of drive 2 leaves 2 and
    // 4 on, 0x14, whose complement in the first byte is 0xEB; drives 8 to 63 are off, hence 0xFF
    // in the rest.
    const Bytes map(record.begin() + 300, record.begin() + 308);
    EXPECT_EQ(map, (Bytes{0xEB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// One tree and the verdict expected for it. A null reason means the operation is offered. The
// change is a plain function pointer, so the lambdas in the table must not capture anything.
struct FilterCase {
    const char* name;
    void (*change)(ConfiguredController&);
    const char* reason;
    bool ownDrives = false;  // the case lists the logical drives; else one plain drive is added
};

void noBoard(ConfiguredController& tree)
{
    publishText(*tree.controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE);
}

// Builds on noBoard by adding the firmware family for which a missing cache board is not decisive
// by itself: the operation is then refused only if the published size of the unbacked cache is
// zero. A size that is not published counts as offered.
void quolve(ConfiguredController& tree)
{
    noBoard(tree);
    publishPrivate(*tree.controller, Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE);
}

TEST(AcceleratorAvailability, TheFirstFailingTestDecides)
{
    // Each refused row must give its own reason, which fixes the order of the tests as well as
    // their outcome wherever a row breaks two conditions at once.
    const FilterCase cases[] = {
        {"offered", [](ConfiguredController&) {}, nullptr},
        {"no cache board", noBoard, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT},
        {"unbacked cache of unknown size", quolve, nullptr},
        {"unbacked cache",
         [](ConfiguredController& tree) {
             quolve(tree);
             publishText(*tree.controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "256");
         },
         nullptr},
        {"no unbacked cache",
         [](ConfiguredController& tree) {
             quolve(tree);
             publishText(*tree.controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "0");
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT},
        {"battery hot removed",
         [](ConfiguredController& tree) {
             publishText(*tree.controller, Controller::ATTR_NAME_CACHE_STATE, Controller::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED);
             // The failed status would be a reason of its own. Setting both shows that the hot
             // removed battery is tested before the controller status.
             publishText(*tree.controller, Controller::ATTR_NAME_STATUS, "failed");
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_BATTERY_WAS_HOT_REMOVED},
        {"other disabled cache state",
         [](ConfiguredController& tree) {
             publishText(*tree.controller, Controller::ATTR_NAME_CACHE_STATE, Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES);
         },
         nullptr},
        {"remote",
         [](ConfiguredController& tree) {
             publishText(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
         },
         Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"status", [](ConfiguredController& tree) { publishText(*tree.controller, Controller::ATTR_NAME_STATUS, "failed"); },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"only ineligible drives",
         [](ConfiguredController& tree) {
             // Three separate grounds for not counting a drive: being a cache volume, being the
             // data volume of a cache, and bypassing the accelerator. With no other drive present
             // the operation does not apply.
             publishText(*tree.volume(1), Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
             publishText(*tree.volume(2), Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
             publishText(*tree.volume(3), Volume::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Volume::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
         },
         Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, true},
        {"one plain drive among ineligible ones",
         [](ConfiguredController& tree) {
             publishText(*tree.volume(1), Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
             tree.volume(2);
         },
         nullptr, true},
        {"no logical drive", [](ConfiguredController&) {}, Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, true},
    };
    for (const FilterCase& item : cases) {
        ConfiguredController tree;
        // Published before the case's change, so that noBoard can replace it with the opposite
        // value.
        publishText(*tree.controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
        item.change(tree);
        // Added after the change, so that rows about the controller are not refused merely for
        // having no drive.
        if (!item.ownDrives)
            tree.volume(0);
        Operations::WriteManageArrayAccelerator operation;
        const Core::FilterReturn result = operation.GetFilter()->Apply(tree.controller);
        EXPECT_EQ(result.m_available, item.reason == nullptr) << item.name;
        // An offered operation must carry no reason at all, so the value is expected to be empty.
        EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), item.reason == nullptr ? "" : item.reason)
            << item.name;
    }
}

// Lists the attribute names of the root's direct children in their order, so the tests below fix
// the order of the classes as well as their presence.
std::vector<std::string> classNames(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> names;
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument)
        names.push_back((*argument)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str());
    return names;
}

class AcceleratorCapabilities : public ::testing::Test {
protected:
    // The masking switch is static and outlives the test. Clearing it here also covers a test that
    // ends early on a failed assertion.
    ~AcceleratorCapabilities() override { Masks::m_EnableZAMMasking = false; }

    Common::shared_ptr<Core::Capability> capabilities()
    {
        Operations::WriteManageArrayAccelerator operation;
        return operation.GetCapability(tree.controller);
    }

    ConfiguredController tree;
};

TEST_F(AcceleratorCapabilities, OffersTheEligibleDrivesWithTheirSetting)
{
    const auto on = tree.volume(0, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
    const auto off = tree.volume(1, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED);
    // Made without naming an accelerator setting, this drive is not listed, although a drive made
    // the same way is enough for the filter to offer the operation. Drive 3 has a setting but is
    // left out as a cache volume.
    tree.volume(2);
    publishText(*tree.volume(3, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED), Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
    const auto root = capabilities();
    ASSERT_EQ(classNames(root), std::vector<std::string>{Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID});
    const auto& drives = *root->BeginCapability();
    EXPECT_EQ(drives->GetValueFor(Cap::ATTR_NAME_CARDINALITY), Cap::ATTR_VALUE_CARDINALITY_MULTIPLE);
    std::vector<std::string> instances;
    for (auto child = drives->BeginCapability(); child != drives->EndCapability(); ++child) {
        std::string text = (*child)->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
        // The mark is added only if the drive is both the current and the default choice, so
        // losing either attribute on the enabled drive fails the comparison.
        if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE) &&
            (*child)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))
            text += " on";
        instances.push_back(text);
    }
    const std::string onId = on->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    const std::string offId = off->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    EXPECT_EQ(instances, (std::vector<std::string>{onId + " on", offId}));
}

TEST_F(AcceleratorCapabilities, SwitchClassesNeedTheirAttributes)
{
    publishText(*tree.controller, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE);
    publishPrivate(*tree.controller, Controller::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                   Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE);
    const std::string uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    // No drive has been added, yet the class for drive ids is present. The wait switch needs only
    // its own attribute, whereas firmware support alone does not bring in the no-battery switch;
    // that appears once the cache board is published as present.
    EXPECT_EQ(classNames(capabilities()), (std::vector<std::string>{uniqueId, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM}));
    publishText(*tree.controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
    EXPECT_EQ(classNames(capabilities()), (std::vector<std::string>{uniqueId, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
                                                                    Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM}));
    // Masking takes away the wait switch alone, even though its attribute is still published.
    Masks::m_EnableZAMMasking = true;
    EXPECT_EQ(classNames(capabilities()), (std::vector<std::string>{uniqueId, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE}));
}

} // namespace
