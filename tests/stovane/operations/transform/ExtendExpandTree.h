/*
 * Builds an in-memory device tree for one array, runs an operation on it and collects the
 * configuration commands it sent. The constructor publishes the attributes of the controller and
 * array, then calls addLogicalDrive, which describes a logical drive twice: as attributes on the
 * device and as a record the stub returns for that drive's number. A test may add more drives,
 * then calls perform, and afterwards reads writes and decodes an entry with recordOf. The
 * published free space follows `end`, so a logical drive put into the tree without addLogicalDrive
 * is not counted in it.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/Any.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A controller in good status with one data array of SAS drives, 100000 blocks each (32 of
// them reserved), holding one RAID 5 logical drive of strip 16 at the start of the array,
// behind a recording controller that answers the configuration records of the logical
// drives: the ground of the extension and expansion tests.
namespace TransformTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;

using ReadsTest::publish;

// Stands in for a reason when the filter accepts, so a test can compare one string for both
// outcomes.
inline constexpr const char* AVAILABLE = "available";
// Counts the reserved blocks too: 100000 - 32 leaves 99968 blocks per drive for logical drives.
inline constexpr std::uint64_t DRIVE_BLOCKS = 100000;
inline constexpr std::uint64_t RESERVED_BLOCKS = 32;
inline constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
inline constexpr std::uint8_t SET_CONFIGURATION = 0x51;
inline constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;

// The reason a filter gave, or AVAILABLE.
inline std::string answerOf(const Core::FilterReturn& answer)
{
    // The flag decides first; the reason attribute is read only from a refusal.
    if (answer.m_available) {
        return AVAILABLE;
    }
    return answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

// Returns an owned string, so the result stays valid when the attribute is published again later.
inline std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetValueFor(name).c_str();
}

struct ExtendExpandTree {
    explicit ExtendExpandTree(const std::vector<std::uint32_t>& dataDrives = {0, 1, 2})
        : tree(true, 32, 128)
    {
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024");
        publish(*tree.controller, ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "16");
        // The second list names logical drive 0 in advance, and the last line of the constructor
        // creates it. `array` must be set before that call, because addLogicalDrive publishes on
        // it and counts its data drives.
        array = tree.addArray(1, {dataDrives, {0}});
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*array, ArrayNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SAS);
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(DRIVE_BLOCKS).c_str());
        publish(*array, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(RESERVED_BLOCKS).c_str());
        // Three default data drives under a limit of 8 leave room for five more; a test can call
        // this again with another number or remove the limit altogether.
        limitDrivesPerArray(8);
        // Takes 40000 of the 99968 usable blocks on each drive. That leaves 59968 per drive,
        // published as 179904 free blocks over the three default drives, with 40000 as the next
        // offset.
        logicalDrive = addLogicalDrive(0, 0, 40000);
    }

    // Counts the array's current map rather than the constructor argument, so a later change of
    // the map shows in the next figures computed from it.
    std::uint16_t dataDriveCount() const { return static_cast<std::uint16_t>(array->getDataDriveMap().count()); }

    // A data logical drive on the array, placed by the test; the array's free and next
    // blocks follow the drives placed so far.
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, std::uint64_t offset, std::uint64_t blocksPerDrive,
                                                             const char* raid = LogicalNames::ATTR_VALUE_RAID_5)
    {
        // The bases 0x4200 here and 0x6000 in addUnassigned keep the values of logical and
        // physical drives apart for numbers below 0x1E00.
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        // Needs at least one data drive, since the useable size below subtracts one from this
        // unsigned count.
        const std::uint64_t drives = dataDriveCount();
        publish(*drive, LogicalNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        publish(*drive, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, LogicalNames::ATTR_NAME_RAID, raid);
        publish(*drive, LogicalNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocksPerDrive).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(blocksPerDrive * drives).c_str());
        // One drive's share goes to parity: with 40000 blocks on three drives the total is 120000
        // and the useable size 80000. The same formula applies whatever `raid` is passed.
        publish(*drive, LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(blocksPerDrive * (drives - 1)).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, LogicalNames::ATTR_NAME_SECTORS, "32");
        // Zeroed first, so fields not assigned below reach the operation as 0. The signature
        // carries the drive number in its low part, which tells the records of two drives apart.
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        // The attributes carry 64-bit values as text, but the record takes 32 bits, so offsets and
        // sizes used by a test must stay below 2^32 for the two to agree.
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.dwBlocksPerDrive = static_cast<std::uint32_t>(blocksPerDrive);
        record.wFaultToleranceMode = 3;
        record.bMoreUnitFlags = 0x01;
        record.dwTotalStructureLength = sizeof record;
        // The answer is registered under the logical drive's number, so a read for another drive
        // does not receive this record.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        // Keeps the highest end, so drives may be added in any order. A gap stays uncounted: a
        // drive at 60000 of 10000 blocks moves `end` to 70000, and the hole from 40000 to 60000 is
        // not published as free.
        end = std::max(end, offset + blocksPerDrive);
        publishFreeSpace();
        return drive;
    }

    // Has to run again after `end` or the number of data drives changes, because the published
    // texts do not follow them by themselves.
    void publishFreeSpace()
    {
        // `end` may reach 99968 at most; the subtraction is unsigned and would wrap beyond that.
        const std::uint64_t freePerDrive = DRIVE_BLOCKS - RESERVED_BLOCKS - end;
        // Free blocks are summed over the data drives, while the next offset is a position on one
        // drive.
        publish(*array, ArrayNames::ATTR_NAME_FREE_BLOCKS, std::to_string(freePerDrive * dataDriveCount()).c_str());
        publish(*array, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, std::to_string(end).c_str());
    }

    // An unassigned drive in good status below the controller.
    Common::shared_ptr<Schema::PhysicalDrive> addUnassigned(std::uint16_t number, std::uint64_t blocks = DRIVE_BLOCKS,
                                                            const char* interfaceValue = DriveNames::ATTR_VALUE_INTERFACE_SAS)
    {
        auto drive = tree.addPhysicalDrive(number, 0x6000 + number, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        publish(*drive, DriveNames::ATTR_NAME_INTERFACE, interfaceValue);
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(blocks).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        return drive;
    }

    // Stores a 16-bit number in the Any, where setPrivate stores a string, so the two are not
    // interchangeable for this attribute.
    void limitDrivesPerArray(std::uint16_t drives)
    {
        tree.controller->PublishPrivateAttribute(
            Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_DRIVES_PER_ARRAY), Common::Any(drives)));
    }
    // Leaves the attribute absent, which is a different case from a limit of 0.
    void removeDriveLimit() { tree.controller->UnpublishPrivateAttribute(ControllerNames::ATTR_NAME_MAX_DRIVES_PER_ARRAY); }

    void setPrivate(const char* name, const char* value)
    {
        tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
    }

    // The configuration writes sent, in order.
    std::vector<ReadsTest::TolkSent> writes() const
    {
        // Holds copies, so the returned list does not grow when a later command reaches the stub.
        std::vector<ReadsTest::TolkSent> sent;
        for (const ReadsTest::TolkSent& command : stub.tolk) {
            if (command.opcode == SET_CONFIGURATION || command.opcode == CHANGE_CONFIGURATION) {
                sent.push_back(command);
            }
        }
        return sent;
    }

    // Copies the shorter of the two lengths: a short payload leaves the remaining fields 0, and
    // bytes past the struct are ignored.
    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    // Runs the operation on the device with the arguments, each set with the action code 8.
    static Core::OperationReturn perform(Core::Device& device, Core::DeviceOperation* operation,
                                         const std::vector<std::pair<const char*, std::string>>& arguments)
    {
        // The arguments have to be in place before the operation runs in the last line.
        for (const auto& [name, value] : arguments) {
            operation->SetArgument(Operations::Creation::valueArgument(name, value.c_str()));
        }
        return ReadsTest::perform(device, operation);
    }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> logicalDrive;
    // First block per drive after the furthest logical drive; 0 until the constructor adds one.
    std::uint64_t end = 0;
};

}  // namespace TransformTest
