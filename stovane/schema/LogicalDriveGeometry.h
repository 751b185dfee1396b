#pragma once

#include <cstdint>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

namespace Schema {

// The size, shape and version rules of logical-drive configuration records that the
// creating, extending and rewriting operations share. All sizes are in controller blocks.
// Records are in host byte order, as the configuration commands leave them.
class LogicalDriveGeometry {
public:
    // The largest sizes the emulated geometry describes with 255 heads and 65535 cylinders.
    static constexpr std::uint64_t MAX_BOOT_BOUNDARY_32 = 534765600ULL;
    static constexpr std::uint64_t MAX_BOOT_BOUNDARY_63 = 1052819775ULL;
    static constexpr std::uint16_t MAX_CYLINDERS = 0xFFFF;
    static constexpr std::uint64_t MAX_LOGICAL_DRIVE_BOUNDARY = 0xFFFFFFFFULL;
    // The largest SSD caching logical drive.
    static constexpr std::uint64_t MAX_CACHE_LOGICAL_DRIVE_BLOCKS = 0x80000000ULL;

    // The useable blocks of a new or extended logical drive: whole strips on every data drive
    // plus the remainder once, rounded to whole cylinders below the boot boundary, then
    // limited (unless the controller has no size limits) and capped for a cache.
    static void calculateUseableBlocks(const bool& noLimits, const bool& bootBoundaryMode, const bool& cacheCap,
                                       const std::uint64_t& totalBlocks, const std::uint8_t& sectorsPerTrack,
                                       const std::uint16_t& stripSize, const std::uint16_t& driveCount,
                                       const std::uint16_t& dataDriveCount, std::uint64_t& useableBlocks,
                                       const bool& clampToBootBoundary);

    // Writes the geometry into the table and makes its 16 bytes sum to zero; the fields the
    // geometry does not name keep what the caller put there.
    static void fillDriveParameterTable(DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                                        const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders);

    // Whether the drive count suits the RAID level, with the count of drives carrying data
    // (left unwritten for the levels and counts the rules leave unchanged).
    static bool calculateDataDriveCount(const Common::string& raidLevel, const std::uint16_t& driveCount,
                                        const std::uint8_t& parityGroups, std::uint16_t& dataDriveCount);

    // The largest stripe size the array controller that owns the device accepts; the
    // default where the controller does not say and is one of the families that take the
    // caller's choice.
    static std::uint16_t getMaximumStripeSize(const Common::shared_ptr<Core::Device>& device,
                                              const std::uint16_t& defaultStripeSize);

    // Whether the record needs the 64-bit data offset and blocks-per-drive fields.
    static bool requiresExtendedAddressing(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record);

    // Stamps the record with the configuration version its features need.
    static void setConfigModVersion(TOLKDevice& controller, LOGICAL_DRIVE_CONFIG& record, bool keepAlignment);

    // The record's data offset and blocks per drive, taken from the extended fields where
    // the 32-bit fields point there and the owning array controller has them.
    static void getDataOffsetAndBlocksPerDrive(const Core::Device& device, const LOGICAL_DRIVE_CONFIG& record,
                                               std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive);

    // Stores the data offset, in the extended field where it needs one and the owning array
    // controller has it. An offset that cannot be stored leaves the record untouched and
    // answers false.
    static bool setDataOffset(const Core::Device& device, LOGICAL_DRIVE_CONFIG& record, const std::uint64_t& offset);

    // The 32-bit field value that says the value is in the extended field.
    static constexpr std::uint32_t IN_EXTENDED_FIELD = 0xFFFFFFFF;
};

}  // namespace Schema
