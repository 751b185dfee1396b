#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// Chooses the first device of the system's boot device order (the variable TQHIPL): the
// device named by ATTR_NAME_BOOT_DEVICE_ORDER moves to the front, the others keep their
// order. Offered on the root while the experimental features are switched on.
class WriteSetBootDevice : public Schema::VisitorModRoot, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetBootDevice();

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // The names of the current order, first device first and marked current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
