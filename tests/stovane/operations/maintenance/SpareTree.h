/*
 * Builds one controller with one array in memory, so that an operation can be run on it and the
 * bytes it sends can be checked. The constructor publishes the state of the controller and the
 * array, then adds the data drives and the spares; the test adds logical drives, each of which
 * stores a 512-byte record in the stub under its own number. An operation is performed through
 * run, and its traffic is read back from the stub. The array has to exist before a spare or a
 * logical drive is added, because both are attached to it.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "core/OperationContext.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// An array of three SAS data drives (0 to 2, 1000 blocks) behind a recording controller, for
// the tests of the spare writes: its logical drives, spares and unassigned drives are added by
// the test, each logical drive with a configuration record the controller answers.
namespace SpareTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;

using ReadsTest::publish;

inline constexpr const char* AVAILABLE = "available";
// The opcodes the stub is given and records. In sent they appear in hex with their unit, so
// sensing the configuration of logical drive 2 reads "50/2".
inline constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
inline constexpr std::uint8_t SET_CONFIGURATION = 0x51;
inline constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
inline constexpr std::uint8_t SET_PARAMETERS = 0x63;
// Offsets in the configuration record.
inline constexpr std::size_t MORE_UNIT_FLAGS = 26;
inline constexpr std::size_t SMALL_DATA_MAP = 46;
inline constexpr std::size_t SMALL_SPARE_MAP = 52;
// The big maps start 16 bytes apart (98 and 114), which is one bit for each of 128 drives, the
// default number of positions.
inline constexpr std::size_t BIG_DATA_MAP = 98;
inline constexpr std::size_t BIG_SPARE_MAP = 114;
// The record holds no map at these two places but a two-byte offset, counted from the start of the
// record, at which the extended map begins.
inline constexpr std::size_t EXTENDED_DATA_OFFSET = 250;
inline constexpr std::size_t EXTENDED_SPARE_OFFSET = 252;

// Copies the value into a std::string, so that comparing it with one of the const char* names
// compares characters and not pointers.
inline std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetValueFor(name).c_str();
}

// Folds both outcomes of a filter into one string, so a table of cases can hold AVAILABLE or a
// refusal's reason in a single column.
inline std::string answerOf(const Core::FilterReturn& answer)
{
    return answer.m_available ? AVAILABLE : text(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

inline void privateFlag(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

// The action is taken as a number and cast to the enum, so a caller can also pass one that has no
// named enumerator. Arguments have to be set before run, which performs the operation at once.
inline void setArgument(Core::DeviceOperation& operation, const char* name, const std::string& value,
                        std::uint32_t action = Core::DeviceOperation::ACTION_SET)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        static_cast<Core::DeviceOperation::EnAction>(action),
        Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
}

inline Core::OperationReturn run(Core::Device& device, const Common::shared_ptr<Core::DeviceOperation>& operation)
{
    // The context is set here on each run, before the operation is performed, so callers prepare
    // only the operation and its arguments.
    operation->SetOperationContext(
        Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(Core::OperationContext::MODE_NORMAL)));
    return device.PerformOperation(operation);
}

// Drive 10 in the map at 114 is bit 2 of byte 115: 10 / 8 is 1 and 10 % 8 is 2. An offset past the
// end of the bytes throws through at() instead of reading beyond them.
inline bool bitSet(const ReadsTest::Bytes& bytes, std::size_t offset, unsigned drive)
{
    return (bytes.at(offset + drive / 8) >> (drive % 8) & 1) != 0;
}

struct SpareTree {
    // The logical drives' numbers and the spares' device numbers make the array's maps.
    explicit SpareTree(const std::vector<std::uint32_t>& logicalDrives = {}, const std::vector<std::uint32_t>& spares = {},
                       std::uint16_t positions = 128)
        : tree(true, 32, positions)
    {
        // What is published here is the healthy state: controller and array OK, a data array, SAS.
        // A test for a refusal publishes over the one attribute it is about.
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        // The spares are used twice: here their numbers go into the array's maps, and the loop
        // below adds the devices. The array comes first because addSpare dereferences it.
        array = tree.addArray(1, {{0, 1, 2}, logicalDrives, spares});
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*array, ArrayNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SAS);
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        publish(*array, ArrayNames::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, ArrayNames::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE);
        for (std::uint16_t number = 0; number < 3; ++number) {
            addDrive(number, "1000", Schema::PhysicalDrive::DRIVE_TYPE_DATA);
        }
        for (std::uint32_t spare : spares) {
            addSpare(static_cast<std::uint16_t>(spare));
        }
    }

    // An OK SAS drive below the controller.
    Common::shared_ptr<Schema::PhysicalDrive> addDrive(std::uint16_t number, const char* blocks,
                                                       std::uint32_t driveType = Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)
    {
        // Drive 9 gets 0x6009 here, while logical drive 2 gets 0x4202, so the two kinds stay apart
        // at the small numbers the tests use.
        auto drive = tree.addPhysicalDrive(number, 0x6000 + number, driveType);
        publish(*drive, DriveNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SAS);
        // A null size leaves the attribute unpublished, which gives a drive of unknown size and
        // not one of zero blocks.
        if (blocks != nullptr) {
            publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, blocks);
        }
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        drives.push_back(drive);
        return drive;
    }

    // A drive associated as a spare of this array (its bit in the array's map comes from the
    // constructor).
    Common::shared_ptr<Schema::PhysicalDrive> addSpare(std::uint16_t number, const char* blocks = "1000")
    {
        auto spare = addDrive(number, blocks, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
        // Linked from both ends: code starting at the array finds the spare, and code starting at
        // the spare finds its array. With one link alone the other direction would find nothing.
        associate(*array, ArrayNames::ASSOCIATION_SPARE_DRIVE, spare);
        associate(*spare, DriveNames::ASSOCIATION_SPARE_DRIVE, array);
        return spare;
    }

    // Joins the named association if the device has one and creates it otherwise, so a second
    // spare is added beside the first and does not replace the association.
    static void associate(Core::Device& device, const char* name, const Common::shared_ptr<Core::Device>& member)
    {
        if (device.HasAssociation(name)) {
            device.GetAssociation(name)->PublishDevice(member);
            return;
        }
        const Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(Common::string(name)));
        association->PublishDevice(member);
        device.PublishAssociation(association);
    }

    // A logical drive of the array whose record holds the data drives and the spares given,
    // with the extended maps at the offsets given (0: none).
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, const char* raid, const std::vector<unsigned>& spares = {},
                                                             std::uint16_t extendedData = 0, std::uint16_t extendedSpares = 0)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, LogicalNames::ATTR_NAME_RAID, raid);
        publish(*drive, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_OK);
        // The record starts as zeros, so a byte not set below reads as no flag, no drive and no
        // extended map.
        ReadsTest::Bytes record(512, 0);
        record[MORE_UNIT_FLAGS] = 0xF0;
        // 0x07 is bits 0, 1 and 2, the three data drives. The loop below builds the same value in
        // the big map, as the two maps have to agree.
        record[SMALL_DATA_MAP] = 0x07;
        for (unsigned data : {0U, 1U, 2U}) {
            record[BIG_DATA_MAP + data / 8] |= static_cast<std::uint8_t>(1U << (data % 8));
        }
        // Spare 5 sets 0x20 in the first byte of both spare maps; spare 10 sets 0x04 in the
        // second. Only the record changes: no spare device is added here.
        for (unsigned spare : spares) {
            record[SMALL_SPARE_MAP + spare / 8] |= static_cast<std::uint8_t>(1U << (spare % 8));
            record[BIG_SPARE_MAP + spare / 8] |= static_cast<std::uint8_t>(1U << (spare % 8));
        }
        std::memcpy(&record[EXTENDED_DATA_OFFSET], &extendedData, 2);
        std::memcpy(&record[EXTENDED_SPARE_OFFSET], &extendedSpares, 2);
        // The offset is stored even if it lies past the record, but then no map is written: 511
        // still fills the last byte, 512 fills nothing. A test can thus have a record that points
        // outside itself without this code writing there.
        if (extendedData != 0 && extendedData < record.size()) {
            record[extendedData] = 0x07;
        }
        if (extendedSpares != 0 && extendedSpares + 1U < record.size()) {
            // Sixteen spare bits are set whatever the spares given, so a write that clears the
            // extended map has something to clear. The map takes two bytes, hence the + 1 in the
            // check.
            record[extendedSpares] = 0xFF;
            record[extendedSpares + 1U] = 0xFF;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(record.size());
        // The record's own length, 512. It is written after the maps, so an extended map placed at
        // 256 to 259 would be overwritten.
        std::memcpy(&record[256], &length, 4);
        // A copy is kept in the order of adding, so a test can compare a record that was sent with
        // the one that was read.
        records.push_back(record);
        // The answer is tied to the logical drive's number as the unit, so several logical drives
        // each get their own record.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, record, number);
        return drive;
    }

    // The constructor sets neither this flag nor the roaming one, so a test calls these before it
    // runs or queries an operation that depends on them.
    void predictive() { privateFlag(*tree.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED); }
    void roaming() { privateFlag(*tree.controller, ControllerNames::ATTR_NAME_ROAMING_SPARES_SUPPORTED, ControllerNames::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE); }

    // Searches only the drives added through addDrive or addSpare. An unknown number gives a text
    // instead of an error, so a mistaken number shows up as a mismatch in the test's comparison.
    std::string idOf(std::uint16_t number) const
    {
        for (const auto& drive : drives) {
            if (drive->getDeviceNumber() == number) {
                return text(*drive, DeviceNames::ATTR_NAME_UNIQUE_ID);
            }
        }
        return "no such drive";
    }

    // The opcodes sent, each with the unit it addressed.
    std::vector<std::string> sent() const { return stub.opcodesWithUnits(); }

    // Members are constructed in this order and destroyed in reverse, so the stub exists before
    // the tree and outlives it.
    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    std::vector<ReadsTest::Bytes> records;
};

}  // namespace SpareTest
