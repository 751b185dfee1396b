#pragma once

#include "CollectionFixture.h"

#include "payload_layouts/ControllerLayouts.h"
#include "interface/StorageModNames.h"

namespace CollectionTest {

// Controller opcodes of the logical-drive visit.
inline constexpr std::uint8_t IDENTIFY_OPCODE = 0x10;
inline constexpr std::uint8_t CONFIGURATION_OPCODE = 0x50;
inline constexpr std::uint8_t STATUS_OPCODE = 0x12;
inline constexpr std::uint8_t MIRROR_PAIRS_OPCODE = 0x5D;
inline constexpr std::uint8_t VOLUME_PROFILE_OPCODE = 0xAD;

inline constexpr std::uint16_t DRIVE_NUMBER = 3;
inline constexpr std::size_t IDENTIFY_FLAGS_BYTE = 145;
inline constexpr std::uint8_t SAS_FEATURES = 0x20;
inline constexpr std::uint8_t MIRROR_PAIR_INFO = 0x10;
// Identify byte 41, bit 7 set: the controller does not use the 32-drive maps.
inline constexpr std::size_t DRIVE_MAP_FLAGS_BYTE = 41;
inline constexpr std::uint8_t NOT_SMALL_DRIVE_MAPS = 0x80;

// One logical drive below an array of a controller of that many physical drives, with the
// controller features given (identify byte 145) and the RAID level published.
class LogicalDriveTest : public CollectionTestBase {
protected:
    void makeTree(std::uint16_t maxPhysical, std::uint8_t features = SAS_FEATURES | MIRROR_PAIR_INFO,
                  const char* raid = Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_5, bool smallDriveMaps = true)
    {
        tree = std::make_unique<ReadsTest::DriveTree>(true, 32, maxPhysical);
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[IDENTIFY_FLAGS_BYTE] = features;
        reinterpret_cast<std::uint8_t*>(&identify)[DRIVE_MAP_FLAGS_BYTE] = smallDriveMaps ? 0 : NOT_SMALL_DRIVE_MAPS;
        tree->controller->setIdentifyFlags(identify);
        drive = tree->addLogicalDrive(DRIVE_NUMBER, DRIVE_HANDLE);
        if (raid != nullptr) {
            ReadsTest::publish(*drive, Interface::StorageMod::LogicalDrive::ATTR_NAME_RAID, raid);
        }
    }

    void answer(std::uint8_t opcode, const Bytes& reply) { stub.answer(CONTROLLER_HANDLE, opcode, reply); }

    DumpRecord visit() { return recordOf(read.visit(*drive)); }

    // The structure record of that name of a visit.
    DumpRecord structure(const char* name) { return childNamed(visit(), name); }

    std::unique_ptr<ReadsTest::DriveTree> tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

} // namespace CollectionTest
