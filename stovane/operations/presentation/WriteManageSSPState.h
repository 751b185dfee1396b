#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Turns selective presentation of an external storage system on or off. On: the access list
// is read, the first online initiator is listed (with no logical drive to see) and the list
// written back; off: the storage system's disable command. Either way its controllers are
// rescanned afterwards when the rescan policy allows it. A missing or unknown state is refused
// as an argument error before anything is sent.
class WriteManageSSPState : public Schema::VisitorStorageSystem, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageSSPState();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    // ENABLED (the default) and DISABLED, the storage system's present state current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    static bool enableSSP(Schema::StorageSystem& storageSystem);
    static bool disableSSP(Schema::StorageSystem& storageSystem);
};

}  // namespace Operations
