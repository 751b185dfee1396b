#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Changes the advanced settings of an array controller or a storage system: the monitoring
// and performance delay (0x62) and the switches of the controller's parameter block (queue
// depth, elevator sort, degraded performance optimization, inconsistency repair, request
// coalescing, failing drives with RERAV errors, inconsistency event notification, RAID 1 write
// buffering), which are read with 0x64 and written back whole with 0x63. Offered on a local,
// configured controller in good state whose firmware has the tuning options.
class WriteManageAdvancedControllerParameters : public Schema::VisitorStorageSystem,
                                                public Schema::VisitorArrayController,
                                                public WriteOperation,
                                                public Core::CapabilityPublisher {
public:
    WriteManageAdvancedControllerParameters();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

// One run on a controller: sense the parameter block, apply the arguments present, write the
// block back when a block argument was given, then the delay when it was given. No value is
// refused: an unknown text selects a switch's off setting or the automatic queue depth, and
// the delay is the number its leading digits give, capped at 1440 minutes.
Core::OperationReturn manageAdvancedControllerParameters(const Core::DeviceOperation& arguments, TOLKDevice& controller);

}  // namespace Operations
