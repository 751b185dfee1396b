#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/creation/CachingAlgorithmInfo.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

struct LogicalDriveCreationRun;

// Creates one logical drive, or several equal volumes, in the free space of an existing
// array: reads the controller's configuration record for the new number, fills it from the
// array, the controller and the arguments, sends it once per volume and brings the device
// tree up to date. The caching variant derives from it and switches the execution with the
// three fields below.
class WriteCreateLogicalDrive : public Schema::VisitorArray,
                                public WriteOperation,
                                public Core::CapabilityPublisher {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using DeviceList = Common::list<DevicePtr>;
    using NumberList = std::vector<std::uint16_t>;

    WriteCreateLogicalDrive();
    ~WriteCreateLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::Array& array) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // The record functions of the execution, also used by the capabilities.
    static bool isAcceleratedIOPathArray(DevicePtr array, DevicePtr controller);
    static bool areSparesAllowed(const DevicePtr& controller, const LOGICAL_DRIVE_CONFIG& record);
    void applyParityInitializationMethod(const Schema::Array& array, LOGICAL_DRIVE_CONFIG& record,
                                         const Common::string& raid) const;
    static bool isRapidParityInitialization(const LOGICAL_DRIVE_CONFIG& record);
    void applyFaultTolerance(const Schema::Array& array, LOGICAL_DRIVE_CONFIG& record, Common::string& raid) const;
    void applyParityLayout(LOGICAL_DRIVE_CONFIG& record, const Common::string& raid) const;
    std::uint64_t getMaxUseableBlocks(const Schema::Array& array, const DevicePtr& controller, const Common::string& raid) const;
    // Fills the size and geometry fields for each of the volumes; false with the reason when
    // the size or the volume count cannot be used.
    bool applySizeAndGeometry(LOGICAL_DRIVE_CONFIG& record, const DevicePtr& controller, std::uint16_t& volumeCount,
                              std::uint16_t existingCount, std::uint64_t maximumTotal, Common::string& reason) const;
    // Whether the next volume fits in the array's free space once its offset is aligned; the
    // offset is raised to the alignment.
    bool fitsInFreeSpace(const Schema::Array& array, std::uint64_t& dataOffset, std::uint64_t blocksPerDrive,
                         std::uint32_t alignmentSize) const;
    bool isRapidParityInitializationAvailable(Schema::Array& array, DevicePtr controller) const;
    // The lowest numbers not used by the existing drives (sorted by number), then the numbers
    // after them.
    static void pickLogicalDriveNumbers(const DeviceList& existing, NumberList& chosen, std::uint16_t wanted);
    // Adds the devices of the created numbers that the operating system lists below the array.
    void addCreatedLogicalDrives(Schema::Array& array, const LogicalDriveMap& created) const;
    // Whether this run creates a caching volume (the caching variant).
    bool isCachingVolume() const { return m_cachingVolume; }

    // The controller's caching-memory figures of the last successful read, one copy for the
    // whole process.
    static std::array<CachingAlgorithmInfo, CACHING_ALGORITHM_SLOTS> m_cachingInfo;
    static std::uint32_t m_cachingMemoryAvailable;
    static std::uint32_t m_cachingMemoryUsed;
    static bool m_cachingDataInit;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // True in the caching variant: the new logical drive caches a data logical drive.
    bool m_cachingVolume = false;
    // Caching variant: applied to the caching array, the data logical drive is named by its
    // unique id in an argument.
    bool m_appliedToArray = false;
    // Caching variant applied to a data logical drive: that drive's number.
    std::uint16_t m_primaryLogicalDriveNumber = 0;

private:
    bool checkArguments(Core::OperationReturn& result) const;
    void prepareRecord(LogicalDriveCreationRun& run);
    void fillDriveAssignment(LogicalDriveCreationRun& run);
    void readControllerCounts(LogicalDriveCreationRun& run);
    bool findPrimaryLogicalDrive(LogicalDriveCreationRun& run);
    void commitVolumes(LogicalDriveCreationRun& run);
    void completeCachingVolume(LogicalDriveCreationRun& run);
    void reportPartialCreation(LogicalDriveCreationRun& run);
    // The result names the volumes the controller took and the step that failed after them.
    static void nameCreatedDrives(LogicalDriveCreationRun& run);
    void updateDeviceTree(LogicalDriveCreationRun& run);
};

}  // namespace Operations
