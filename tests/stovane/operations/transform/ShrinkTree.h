#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/DeviceAssociation.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A controller with one data array of the test's drives below it, its physical drives and
// logical drives, in the state in which every test of the array's shrink passes; the
// recording router answers each logical drive's configuration read.
namespace ShrinkTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace ShrinkNames = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;

using ReadsTest::publish;

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
// Blocks of each drive of the array, and those the controller keeps for itself.
constexpr std::uint64_t DRIVE_BLOCKS = 1000;
constexpr std::uint64_t RESERVED_BLOCKS = 32;
constexpr std::uint64_t USABLE_BLOCKS = DRIVE_BLOCKS - RESERVED_BLOCKS;

inline void setPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

struct Tree {
    // The array's logical-drive map holds the numbers given; addLogicalDrive adds the drives.
    explicit Tree(std::uint16_t dataDrives, const std::vector<std::uint32_t>& logicalDriveNumbers = {0},
                  const std::vector<std::uint32_t>& spares = {})
    {
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "256");
        publish(*tree.controller, ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT, std::to_string(dataDrives + spares.size()).c_str());
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE);
        std::vector<std::uint32_t> numbers;
        for (std::uint16_t number = 0; number < dataDrives; ++number)
            numbers.push_back(number);
        array = tree.addArray(1, {numbers, logicalDriveNumbers, spares});
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(DRIVE_BLOCKS).c_str());
        publish(*array, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(RESERVED_BLOCKS).c_str());
        const Common::shared_ptr<Core::DeviceAssociation> members(new Core::DeviceAssociation(Common::string(ArrayNames::ASSOCIATION_DATA_DRIVE)));
        for (std::uint32_t number : numbers) {
            drives.push_back(addPhysical(static_cast<std::uint16_t>(number), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA, DRIVE_BLOCKS));
            members->PublishDevice(drives.back());
        }
        array->PublishAssociation(members);
        for (std::uint32_t number : spares)
            spareDrives.push_back(addPhysical(static_cast<std::uint16_t>(number), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_SPARE, DRIVE_BLOCKS));
    }

    Common::shared_ptr<Schema::PhysicalDrive> addPhysical(std::uint16_t number, const char* driveType, std::uint64_t blocks)
    {
        auto drive = tree.addPhysicalDrive(number, 0x6000 + number);
        publish(*drive, PhysicalNames::ATTR_NAME_DRIVE_TYPE, driveType);
        publish(*drive, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(blocks).c_str());
        return drive;
    }

    // A logical drive of the level holding that many blocks in all; laid out on the array's
    // drives from the data offset, strip 16, as the controller's record says.
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, const char* raid, std::uint64_t totalBlocks,
                                                             std::uint64_t blocksPerDrive, std::uint64_t offset = 0,
                                                             const char* parityGroups = nullptr)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_RAID, raid);
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(totalBlocks).c_str());
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(totalBlocks).c_str());
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocksPerDrive).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        if (parityGroups != nullptr)
            publish(*drive, DriveNames::ATTR_NAME_PARITY_GROUP_COUNT, parityGroups);
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.wFaultToleranceMode = 3;
        record.bMoreUnitFlags = 0x01;
        record.dwTotalStructureLength = sizeof record;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        logicalDrives.push_back(drive);
        return drive;
    }

    std::string uniqueIdOf(const Core::Device& device) const { return device.GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str(); }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> spareDrives;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> logicalDrives;
};

}  // namespace ShrinkTest
