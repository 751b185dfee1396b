#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"

namespace Operations {

// Begins a transaction of a controller's command cache, or rolls it back to the most recent
// restore point.
class WriteTransactionOptions : public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteTransactionOptions();

    Core::OperationReturn Visit(Core::Device* device) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
