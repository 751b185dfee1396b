#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Changes the cache settings of an array controller or a storage system: which logical drives
// the array accelerator serves, the no-battery write cache and waiting for cache room. The
// cache configuration status record is read (0xC1), changed in a copy and written back whole
// (0xC0). Offered on a local, configured controller in good state with a usable cache and at
// least one logical drive the accelerator can serve.
class WriteManageArrayAccelerator : public Schema::VisitorStorageSystem,
                                    public Schema::VisitorArrayController,
                                    public WriteOperation,
                                    public Core::CapabilityPublisher {
public:
    WriteManageArrayAccelerator();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

// One run on the device (the storage system or array controller whose channel is given): its
// arguments in the order set, then the drives that must or must not use the cache, then the
// battery rule, then the write of the record. Unknown arguments are skipped.
Core::OperationReturn manageArrayAccelerator(Core::DeviceOperation& arguments, const Common::shared_ptr<Core::Device>& device,
                                             TOLKDevice& controller);

}  // namespace Operations
