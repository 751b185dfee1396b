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

// Switches the command cache: on the root the module, the virtual state and the device-cache
// default (inheritance is always asked for); on a controller its device cache and the
// clearing of its stored entries; on a storage system the same for every array controller
// below it. A settings call that fails makes the result FAILURE.
class WriteCacheSettings : public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteCacheSettings();

    Core::OperationReturn Visit(Core::Device* device) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
