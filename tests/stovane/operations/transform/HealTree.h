/*
 * Sets up an array with a failed data drive, so that a heal can be filtered or run against it and
 * its configuration writes inspected. The constructor creates the data drives, fails one, stacks
 * the requested logical drives from block 0 and links any spares. Device attributes and stub
 * answers are filled side by side: a logical drive gets attributes, a configuration record and a
 * status buffer under one number. The physical drives go through addDrive, which records them for
 * driveNumbered, and associate attaches them to the array.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A degraded array behind a recording controller, for the tests of the heal operation: data
// drives 0, 1 and 2 (drive 2 failed) of 1000 blocks with 32 reserved, RAID 5 logical drives
// of 100 blocks per drive laid out from block 0, and unassigned drives added by the test.
namespace HealTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;

using ReadsTest::publish;

inline constexpr const char* AVAILABLE = "available";
inline constexpr std::uint8_t SENSE_STATUS = 0x12;
inline constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
inline constexpr std::uint8_t SET_CONFIGURATION = 0x51;
inline constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
// Goes into the first byte of the status buffer that the stub returns for a logical drive.
inline constexpr std::uint8_t INTERIM_RECOVERY = 3;
// With 1000 - 32 = 968 usable blocks on a data drive, nine logical drives of this size fit, ending
// at block 900.
inline constexpr std::uint64_t BLOCKS_PER_DRIVE = 100;

inline std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetValueFor(name).c_str();
}

// The reason a filter gave, or AVAILABLE.
inline std::string answerOf(const Core::FilterReturn& answer)
{
    if (answer.m_available) {
        return AVAILABLE;
    }
    return text(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

// Only bytes 0 and 538 can differ from zero, so a test varies the code or the flags while the rest
// of the 1536-byte answer stays constant.
inline std::vector<std::uint8_t> unitStatus(std::uint8_t code, std::uint8_t flags = 0)
{
    std::vector<std::uint8_t> status(1536, 0);
    status[0] = code;
    status[538] = flags;
    return status;
}

struct HealTree {
    // Spare numbers should avoid 0, 1 and 2, which the data drives take: driveNumbered returns the
    // first match and would never reach a spare that shares a number.
    explicit HealTree(const std::vector<std::uint32_t>& logicalDrives = {0}, const std::vector<std::uint32_t>& spares = {})
        : tree(true, 32, 128)
    {
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024");
        // Must come before the loops, since associate and addLogicalDrive both use `array`. The
        // lists name the members by number; the devices themselves follow below.
        array = tree.addArray(1, {{0, 1, 2}, logicalDrives, spares});
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
        publish(*array, ArrayNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SAS);
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        publish(*array, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "32");
        // Data drives are given both in the array's number list above and as devices in its
        // association, so code that follows either path finds the same three.
        for (std::uint16_t number = 0; number < 3; ++number) {
            associate(ArrayNames::ASSOCIATION_DATA_DRIVE, addDrive(number, "1000", Schema::PhysicalDrive::DRIVE_TYPE_DATA));
        }
        // Runs after the loop because addDrive publishes every drive as OK; the failed status has
        // to come last to stand. The lookup cannot come back empty here, as drive 2 was just
        // added.
        publish(*driveNumbered(2), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
        std::uint64_t offset = 0;
        // The offset follows the place in the list, not the number: {4, 7} puts drive 4 at block 0
        // and drive 7 at block 100.
        for (std::uint32_t number : logicalDrives) {
            addLogicalDrive(static_cast<std::uint16_t>(number), offset);
            offset += BLOCKS_PER_DRIVE;
        }
        // With no spares given the loop does not run, so the constructor publishes no spare
        // association at all.
        for (std::uint32_t number : spares) {
            associate(ArrayNames::ASSOCIATION_SPARE_DRIVE,
                      addDrive(static_cast<std::uint16_t>(number), "1000", Schema::PhysicalDrive::DRIVE_TYPE_SPARE));
        }
    }

    // An OK SAS drive below the controller, 32 of its blocks reserved.
    Common::shared_ptr<Schema::PhysicalDrive> addDrive(std::uint16_t number, const char* blocks,
                                                       std::uint32_t driveType = Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)
    {
        auto drive = tree.addPhysicalDrive(number, 0x6000 + number, driveType);
        publish(*drive, DriveNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SAS);
        // The size is the full capacity with the reserved blocks included: "1000" leaves 968 to
        // use, so a test for a drive that is too small has to allow for the 32.
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, blocks);
        publish(*drive, DriveNames::ATTR_NAME_RIS_BLOCKS, "32");
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        // Makes the drive visible to driveNumbered; a drive added straight to the tree would not
        // be found there.
        drives.push_back(drive);
        return drive;
    }

    // Searches in order of creation, and covers data drives, spares and drives added by the test
    // alike.
    Common::shared_ptr<Schema::PhysicalDrive> driveNumbered(std::uint16_t number) const
    {
        for (const auto& drive : drives) {
            if (drive->getDeviceNumber() == number) {
                return drive;
            }
        }
        // An unknown number gives an empty pointer, which the caller must not dereference.
        return {};
    }

    // Creates the association on first use and extends it afterwards: data drive 0 creates it, and
    // drives 1 and 2 join it.
    void associate(const char* name, const Common::shared_ptr<Core::Device>& drive)
    {
        if (array->HasAssociation(name)) {
            array->GetAssociation(name)->PublishDevice(drive);
            return;
        }
        // The device goes in first: an empty association is not kept.
        const Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(Common::string(name)));
        association->PublishDevice(drive);
        array->PublishAssociation(association);
    }

    // A RAID 5 logical drive in interim recovery whose configuration record the controller holds.
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, std::uint64_t offset)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, LogicalNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_5);
        publish(*drive, LogicalNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(BLOCKS_PER_DRIVE).c_str());
        // Two of the three data drives hold data and one share is parity: 200 useable blocks out
        // of 300.
        publish(*drive, LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(BLOCKS_PER_DRIVE * 2).c_str());
        publish(*drive, LogicalNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, LogicalNames::ATTR_NAME_SECTORS, "32");
        // Unassigned fields stay 0. The low part of the signature is the drive number, so a record
        // sent back can be matched to its logical drive.
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.wFaultToleranceMode = 3;
        record.bMoreUnitFlags = 0x01;
        record.dwTotalStructureLength = sizeof record;
        // Both answers use the same logical drive number and differ by opcode, so the
        // configuration read and the status read are served independently.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, unitStatus(INTERIM_RECOVERY), number);
        logical.push_back(drive);
        return drive;
    }

    // Filters the stub's log down to the two writing opcodes, in the order sent. Configuration and
    // status reads are left out, so a test can count writes without knowing how often the
    // operation reads.
    std::vector<ReadsTest::TolkSent> writes() const
    {
        std::vector<ReadsTest::TolkSent> sent;
        for (const ReadsTest::TolkSent& command : stub.tolk) {
            if (command.opcode == SET_CONFIGURATION || command.opcode == CHANGE_CONFIGURATION) {
                sent.push_back(command);
            }
        }
        return sent;
    }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    // In order of creation: the three data drives, then the constructor's spares, then whatever
    // the test adds.
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> logical;
};

}  // namespace HealTest
