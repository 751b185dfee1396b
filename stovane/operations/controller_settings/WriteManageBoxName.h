#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Names an external storage system (ATTR_NAME_BOX_NAME, at most 20 characters; a longer name
// keeps its first 20): the hardware-name field of its controller parameters, changed by a
// read-modify-write of the record (0x64/0x63). An empty name clears the field, and the storage
// system then shows its chassis serial number. Offered on a storage system whose controllers
// are in good status and hold a configuration.
class WriteManageBoxName : public Schema::VisitorStorageSystem, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageBoxName();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    // The name as an open string of 0 to 20 characters: the current name, and the chassis
    // serial number as the default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
