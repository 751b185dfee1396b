#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/ArrayStringRecord.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class Array;
using VisitorArray = DeviceVisitor<Array>;

// One array of a controller: the physical drives that together hold one or more logical
// drives (its children), with the maps of its drives and spares. An array is identified by
// its data drives alone, so it keeps its identity when it is renumbered. Controller
// commands for it go up to its controller.
class Array : public SchemaDevice<Array, Core::DeviceComposite, 33, TOLKForwardDevice> {
public:
    using VolumeRecordList = Common::list<ArrayStringRecord>;

    static constexpr std::uint32_t SPARE_REBUILD_MODE_DEDICATED = 0;
    static constexpr std::uint32_t SPARE_REBUILD_MODE_ROAMING = 1;

    // Copies the maps and the records; not marked for deletion. Publishes the type, the
    // array number and, for a known mode, the spare rebuild mode.
    Array(std::uint16_t arrayNumber, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
          const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
          const PhysicalDriveMap& activeSpareDrives, const PhysicalDriveMap& failedDrives,
          const VolumeRecordList& volumeRecords, std::uint32_t spareRebuildMode, bool ioBypassEnabled);
    // Everything, the deletion mark included; no parent, no children.
    Array(const Array& other) = default;
    Array& operator=(const Array&) = delete;
    ~Array() override = default;

    std::uint16_t getArrayNumber() const { return m_arrayNumber; }
    const LogicalDriveMap& getLogicalDriveMap() const { return m_logicalDrives; }
    const PhysicalDriveMap& getDataDriveMap() const { return m_dataDrives; }
    const PhysicalDriveMap& getTransientDataDriveMap() const { return m_transientDataDrives; }
    const PhysicalDriveMap& getSpareDriveMap() const { return m_spareDrives; }
    const PhysicalDriveMap& getActiveSpareDriveMap() const { return m_activeSpareDrives; }
    const PhysicalDriveMap& getFailedDriveMap() const { return m_failedDrives; }
    const VolumeRecordList& getVolumeRecords() const { return m_volumeRecords; }
    void setSpareDriveMap(const PhysicalDriveMap& spareDrives) { m_spareDrives = spareDrives; }

    // Sets or clears the logical drive's bit; a number the map cannot hold is ignored.
    void addLogicalDrive(std::uint16_t logicalDrive) { m_logicalDrives.setDrive(logicalDrive); }
    void removeLogicalDrive(std::uint16_t logicalDrive) { m_logicalDrives.clearDrive(logicalDrive); }

    void setMarkedForDeletion(bool marked) { m_markedForDeletion = marked; }
    bool isMarkedForDeletion() const { return m_markedForDeletion; }
    std::uint32_t getSpareRebuildMode() const { return m_spareRebuildMode; }
    // The published attribute stays as it was.
    void setSpareRebuildMode(std::uint32_t mode) { m_spareRebuildMode = mode; }
    bool isIOBypassEnabled() const { return m_ioBypassEnabled; }
    void setIOBypassEnabled(bool enabled) { m_ioBypassEnabled = enabled; }

    // The drive-type-mixing value of a controller code; NOT_ALLOWED for 0 and unknown codes.
    static Common::string decodeDriveTypeMixing(std::uint8_t code);

    // Arrays are the same when their data drive maps have the same size and bytes.
    bool IsSameKey(const Array& other) const;
    // Takes over the number, the maps, the mode, the records and the I/O-bypass flag of the
    // rediscovered array; the deletion mark is cleared.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The owning controller's ID, ",A:" and the array number.
    Common::string pUniqueIDImpl() const override;

private:
    VolumeRecordList m_volumeRecords;
    std::uint16_t m_arrayNumber;
    LogicalDriveMap m_logicalDrives;
    PhysicalDriveMap m_dataDrives;
    PhysicalDriveMap m_transientDataDrives;
    PhysicalDriveMap m_spareDrives;
    PhysicalDriveMap m_activeSpareDrives;
    PhysicalDriveMap m_failedDrives;
    std::uint32_t m_spareRebuildMode;
    bool m_ioBypassEnabled;
    bool m_markedForDeletion = false;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Array>::sm_operations;
