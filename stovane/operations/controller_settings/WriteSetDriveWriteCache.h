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

// Switches the write cache of the physical drives behind an array controller or a storage
// system on or off, as one controller-wide flag of the controller parameters, changed by a
// read-modify-write of that record. A missing or unknown value changes nothing.
class WriteSetDriveWriteCache : public Schema::VisitorStorageSystem,
                                public Schema::VisitorArrayController,
                                public WriteOperation,
                                public Core::CapabilityPublisher {
public:
    WriteSetDriveWriteCache();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Enabled or disabled, disabled the default; the device's setting marked current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    Core::OperationReturn applyDriveWriteCache(TOLKDevice& device);
};

}  // namespace Operations
