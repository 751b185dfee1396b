#pragma once

#include <cstdint>
#include <vector>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

class TOLKDevice;

namespace Operations {

// The plan of one logical drive of an array: each value as the device tree showed it when
// the plan was built (the configured values) and as planned. The planned values start equal
// to the configured ones; the transformations change them and the commit writes the drives
// whose planned values differ. Block counts are in controller blocks, alignments in bytes,
// strip sizes in blocks.
class VirtualLogicalDrive {
public:
    // The cylinder limit of the configuration record's drive parameter table.
    static constexpr std::uint16_t MAX_CYLINDERS = 65535;
    static constexpr std::uint8_t HEADS = 255;

    // An empty pointer gives a drive without device, its numbers 0 and its maps 16 bytes.
    explicit VirtualLogicalDrive(const Common::shared_ptr<Core::Device>& device = Common::shared_ptr<Core::Device>());

    // Whether any planned value differs from its configured one (alignment only while
    // alignment support is on).
    bool isModified() const;
    bool sameDriveNumber(const VirtualLogicalDrive& other) const { return m_driveNumber == other.m_driveNumber; }
    // Moves the offset up to the next multiple of the larger of the drive's configured
    // alignment and the requested one, and plans the requested one when it is the larger.
    // An alignment below one block or of more than 65535 blocks leaves the offset, and a
    // requested one of that kind is not planned.
    void alignOffset(std::uint64_t& offset, std::uint32_t alignment);
    // Gives the drive the target array's drives, planned and configured, and the physical
    // drive count of the target's controller, so that it can be added to the target's plan.
    void assignToArray(const DriveMap& targetDrives, std::uint16_t physicalDriveCount);

    // The parity groups suit the RAID level, a strip-size change fits the controller's
    // transformation cache, and a later start is allowed. Reasons go to the debug log.
    bool validate() const;
    // False only when the drive starts later on its drives, overlapping its old blocks, and
    // spreads over more data drives than before.
    bool isValidOffsetIncrease() const;
    // Whether the planned and configured extents share a block.
    bool overlapsConfiguredExtent() const;
    std::uint64_t plannedEnd() const { return m_dataOffset + m_blocksPerDrive; }
    std::uint64_t configuredEnd() const { return m_configuredDataOffset + m_configuredBlocksPerDrive; }

    // Changes the controller's configuration record of this drive to the planned geometry;
    // the fields it does not plan keep what the controller returned. The data offset is
    // stored as the drive's device (else the given one) allows; an offset that cannot be
    // stored answers false, the record then not to be sent.
    // The payload is the whole record as the controller sent it (512 bytes or more, the long
    // drive maps lying where the record says).
    bool buildConfiguration(TOLKDevice& controller, const Core::Device& offsetDevice, std::vector<std::uint8_t>& payload,
                            const DriveMap& spares, bool hasGaps) const;

    Common::shared_ptr<Core::Device> m_device;
    std::uint16_t m_driveNumber = 0;
    std::uint16_t m_physicalDriveCount = 0;
    std::uint8_t m_heads = 0;
    std::uint8_t m_sectorsPerTrack = 0;
    bool m_predictiveSpareRebuild = false;
    bool m_isNew = false;
    std::uint8_t m_parityGroupCount = 0;
    std::uint16_t m_blockSize = 0;
    std::uint64_t m_blocksPerDrive = 0;
    std::uint64_t m_dataOffset = 0;
    std::uint8_t m_drivesForFaultTolerance = 0;
    std::uint16_t m_stripeSize = 0;
    std::uint64_t m_useableBlocks = 0;
    std::uint32_t m_alignmentSize = 0;
    Common::string m_raid;
    PhysicalDriveMap m_dataDriveMap;
    Common::string m_parityShift;
    Common::string m_parityDistribution;
    bool m_ioBypass = false;
    std::uint8_t m_configuredParityGroupCount = 0;
    std::uint16_t m_configuredBlockSize = 0;
    std::uint64_t m_configuredBlocksPerDrive = 0;
    std::uint64_t m_configuredDataOffset = 0;
    std::uint8_t m_configuredDrivesForFaultTolerance = 0;
    std::uint16_t m_configuredStripeSize = 0;
    std::uint64_t m_configuredUseableBlocks = 0;
    std::uint32_t m_configuredAlignmentSize = 0;
    Common::string m_configuredRaid;
    PhysicalDriveMap m_configuredDataDriveMap;
    Common::string m_configuredParityShift;
    Common::string m_configuredParityDistribution;
    bool m_configuredIoBypass = false;
};

}  // namespace Operations
