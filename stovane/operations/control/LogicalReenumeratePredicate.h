#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace Operations {

// Re-enumerates only the logical configuration below a controller or storage system: the
// walk descends through array controllers, storage systems, arrays and logical drives only;
// controllers and storage systems run only their array and initiator discoveries, arrays and
// logical drives every discovery with pruning of vanished children; write operations are
// offered on those four device types only.
class LogicalReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    bool ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool ShouldRecurse(Common::shared_ptr<Core::Device> device) override;
    bool ShouldPublishWriteOperation(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool ShouldPruneChildren(Common::shared_ptr<Core::Device> device) override;
};

} // namespace Operations
