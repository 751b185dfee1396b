#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Switches an array controller's performance monitoring on (ATTR_VALUE_PMS_STATE_ENABLED)
// or off (DISABLED) with one of two commands that carry no data. A refused start names why:
// monitoring already on, or not supported.
class WriteSetPMSState : public Schema::VisitorArrayController, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetPMSState();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Operations
