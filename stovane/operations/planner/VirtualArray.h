#pragma once

#include <cstdint>
#include <list>

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "operations/planner/VirtualLogicalDrive.h"

namespace Operations {

// The plan of one array's geometry: its drives and drive sizes as read and as planned, and
// its logical drives in ascending order of configured data offset. The transformations only
// change the plan; the commit validates it and rewrites the configuration record of every
// logical drive whose planned values differ, in an order that never lets a new extent cover
// blocks another logical drive still holds. Block counts are in controller blocks,
// alignments in bytes.
class VirtualArray {
public:
    using LogicalDrives = std::list<VirtualLogicalDrive>;

    // Builds the plan from the array device and what its controller publishes; sends no
    // command. An empty pointer gives a plan without device.
    explicit VirtualArray(const Common::shared_ptr<Core::Device>& array);

    bool hasDevice() const { return static_cast<bool>(m_arrayDevice); }
    const Common::shared_ptr<Core::Device>& device() const { return m_arrayDevice; }
    LogicalDrives::iterator logicalDrivesBegin() { return m_logicalDrives.begin(); }
    LogicalDrives::iterator logicalDrivesEnd() { return m_logicalDrives.end(); }
    const LogicalDrives& logicalDrives() const { return m_logicalDrives; }
    // The blocks of each physical drive that logical drives may use, from block 0.
    std::uint64_t usableBlocksPerDrive() const;

    // Every planned logical drive is valid and, unless skipped, every one ends within the
    // usable blocks and no two share a block. Reasons go to the debug log.
    bool validate(bool skipFitCheck) const;

    // Layout changes of the logical drives; none sends anything or checks the result.
    void extendLogicalDrive(const std::uint16_t& driveNumber, const std::uint64_t& newSize);
    void migrateLogicalDrive(const std::uint16_t& driveNumber, const Common::string& raid, const std::uint8_t& parityGroups,
                             const std::uint16_t& stripeSize, const Common::string& parityShift,
                             const Common::string& parityDistribution);
    // Places the drive after the last one and appends a copy; the caller's drive is left as placed.
    void addLogicalDrive(VirtualLogicalDrive& drive);
    void removeLogicalDrive(const std::uint16_t& driveNumber);
    void removeGaps();
    void alignLogicalDrives();

    // Changes of the array's drives; every logical drive is laid out again on them.
    void expand(const PhysicalDriveMap& added, bool& addParityGroups, std::uint32_t alignment);
    void shrink(const PhysicalDriveMap& removed, bool& removeParityGroups, std::uint32_t alignment);
    void replaceDrives(const PhysicalDriveMap& dataDrives, const PhysicalDriveMap& spareDrives, std::uint32_t alignment,
                       std::uint64_t usableBlocksPerDrive);

    // Validates the plan and writes the changed logical drives; the skip flag (healing an
    // array) skips the fit check and writes a drive whose unit status is 1 with the set
    // command. A plan that fails validation, or whose changes cannot be ordered safely,
    // sends nothing and fails. A failure part-way names the drives written and not written.
    Core::OperationReturn commit(bool skip);
    // The changed logical drives in a safe writing order; false when some cannot be placed
    // without covering blocks another drive still holds (the list then holds those that can).
    bool getChangedLogicalDrives(LogicalDrives& ordered) const;

    Common::shared_ptr<Core::Device> m_arrayDevice;
    PhysicalDriveMap m_dataDriveMap;
    PhysicalDriveMap m_configuredDataDriveMap;
    PhysicalDriveMap m_spareDriveMap;
    std::uint16_t m_blockSize = 0;
    std::uint64_t m_totalBlocksPerDrive = 0;
    std::uint32_t m_risBlocksPerDrive = 0;
    std::uint16_t m_configuredBlockSize = 0;
    std::uint64_t m_configuredTotalBlocksPerDrive = 0;
    bool m_acceleratedIoPath = false;
    bool m_configuredAcceleratedIoPath = false;
    LogicalDrives m_logicalDrives;
    bool m_raid5Supported = false;
    bool m_raid6Supported = false;
    std::uint16_t m_raid5DefaultStripeSize = 0;
    std::uint16_t m_raid6DefaultStripeSize = 0;
    std::uint32_t m_alignmentSize = 0;

private:
    enum class Alignment { None, Own, Array, ForcedArray };
    void layOut(Alignment alignment);
    void alignPlacement(VirtualLogicalDrive& drive, std::uint64_t& offset, Alignment alignment) const;
    void readRaidOffers(const Common::shared_ptr<Core::Device>& owner);
    bool hasGaps() const;
};

}  // namespace Operations
