#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/LogicalDrive.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Grants (action add) or revokes (action remove) the access of the initiators named by their
// unique ids to one logical drive (performed on the logical drive) or to every logical drive
// (performed on the storage system). The storage system's access list is read, the named
// initiators' entries changed in memory and only the changed entries written back; the
// controllers are then rescanned when the rescan policy allows it. Offered where selective
// presentation of the second version is supported and switched on.
class WriteManageSSPACL : public Schema::VisitorStorageSystem,
                          public Schema::VisitorLogicalDrive,
                          public WriteOperation,
                          public Core::CapabilityPublisher {
public:
    WriteManageSSPACL();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    // The storage system's initiators by unique id, current where the access list the
    // discovery read names the device's logical drive (or all of them) for the initiator.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    bool applyAccessChanges(Schema::StorageSystem& storageSystem, std::uint16_t driveNumber);
};

}  // namespace Operations
