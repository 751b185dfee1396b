#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/stovane/operations/transform/ShrinkTree.h"

// A controller with a RAID 0 array of drives 0 and 1 holding logical drives 0 and 1 (logical
// drive 1 first on the drives), and unassigned drives 2 to 4 of the array's size. The
// controller can transform arrays, reports mirror drive pairs and answers each logical
// drive's configuration read with its record.
namespace MirrorTest {

using namespace ShrinkTest;

constexpr std::uint8_t SET_CONFIGURATION = 0x51;
constexpr std::uint8_t JOIN_SPLIT = 0x5E;
constexpr std::uint8_t MIRROR_PAIR_BIT = 0x10;
constexpr const char* SAS = "ATTR_VALUE_INTERFACE_SAS";
constexpr std::uint64_t ARRAY_BLOCKS_PER_DRIVE = 1000;

struct MirrorTree {
    MirrorTree()
    {
        setIdentify(true);
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "256");
        publish(*tree.controller, ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "5");
        array = tree.addArray(1, {{0, 1}, {0, 1}});
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*array, ArrayNames::ATTR_NAME_INTERFACE, SAS);
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(ARRAY_BLOCKS_PER_DRIVE).c_str());
        for (std::uint16_t n = 0; n < 2; ++n)
            addPhysical(n, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA, ARRAY_BLOCKS_PER_DRIVE);
        for (std::uint16_t n = 2; n < 5; ++n)
            addPhysical(n, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, ARRAY_BLOCKS_PER_DRIVE);
        addLogicalDrive(0, 500);
        addLogicalDrive(1, 0);
    }

    void setIdentify(bool mirrorPairs)
    {
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[ReadsTest::SAS_FEATURES_BYTE] =
            static_cast<std::uint8_t>(ReadsTest::SAS_FEATURES_BIT | (mirrorPairs ? MIRROR_PAIR_BIT : 0));
        tree.controller->setIdentifyFlags(identify);
    }

    Common::shared_ptr<Schema::PhysicalDrive> addPhysical(std::uint16_t number, const char* driveType, std::uint64_t blocks,
                                                          const char* interfaceName = SAS)
    {
        auto drive = tree.addPhysicalDrive(number, 0x6000 + number);
        publish(*drive, PhysicalNames::ATTR_NAME_DRIVE_TYPE, driveType);
        publish(*drive, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(blocks).c_str());
        publish(*drive, PhysicalNames::ATTR_NAME_INTERFACE, interfaceName);
        publish(*drive, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_OK);
        drives.push_back(drive);
        return drive;
    }

    void addLogicalDrive(std::uint16_t number, std::uint64_t offset)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0);
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, "1000");
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000");
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, "500");
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        record.wAssignedDrives = 2;
        record.qwBigBlocksInLogicalDrive = 1000 + number;
        record.wDistribution = 0x77;
        record.wOS = 0x0C;
        record.bConfigModMajorVer = 9;
        record.bBreakUpFlags = 1;
        record.dwOtherVolumeSignature = 0x1234;
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.pbBigDriveAssignmentMap[0] = 0x03;
        record.dwTotalStructureLength = sizeof record;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        logicalDrives.push_back(drive);
    }

    // The record of the free logical-drive number: no drives assigned unless in use.
    void answerFree(std::uint16_t number, std::uint16_t assigned = 0)
    {
        LOGICAL_DRIVE_CONFIG record{};
        record.wAssignedDrives = assigned;
        record.bBIOSDisableFlag = 0x01;
        record.bBreakUpFlags = 0x40;
        record.dwTotalStructureLength = sizeof record;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
    }

    std::string idOf(std::size_t drive) const { return drives.at(drive)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str(); }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> logicalDrives;
};

}  // namespace MirrorTest
