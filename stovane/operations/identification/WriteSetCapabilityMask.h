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
#include "schema/ModRoot.h"

namespace Operations {

// Sets the switches of the capability mask on the root. Each argument names one switch and
// turns it on or off; a value that is neither leaves the switch as it is. An argument that is
// not a set action, or names no switch, fails the write there; switches set before it stay
// set. The experimental switch carries the alignment switch with it.
class WriteSetCapabilityMask : public Schema::VisitorModRoot, public WriteOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t OPERATION_FLAGS = 7;

    WriteSetCapabilityMask();

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // Every switch with its two values; the off value is the default, the switch's value current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Operations
