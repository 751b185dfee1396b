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

namespace Operations {

// Switches an array controller into or out of host-bus-adapter mode (ATTR_NAME_HBA_MODE):
// the two mode bits of the controller parameters' NVRAM flags, changed by a read-modify-write
// of the record (0x64/0x63). Offered where the controller reports the mode as supported. An
// absent or unknown value is refused before anything is sent.
class WriteSetHBAMode : public Schema::VisitorArrayController, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetHBAMode();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // ENABLE, then DISABLE (the default); the current mode is marked. Empty without support.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    void applyHBAMode(Core::OperationReturn& result, TOLKDevice& controller);
};

}  // namespace Operations
