#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Initiator.h"

namespace Operations {

// Gives an initiator of an external storage system a connection name (an empty name removes
// it): the name is published on the initiator, and the storage system's server-name table is
// rebuilt from every named initiator below it and written whole (0xD6).
class WriteManageConnectionName : public Schema::VisitorInitiator, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageConnectionName();

    Core::OperationReturn visit(Schema::Initiator& initiator) override;
    // A text of at most 16 characters; the current name is current, the initiator's own
    // identifier the default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
