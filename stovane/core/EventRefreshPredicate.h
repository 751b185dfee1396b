#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace Core {

// The refresh of an event thread's private copy of the tree: every discovery and read runs
// again, no association operation runs, and write operations are only marked for loading on
// first access.
class EventRefreshPredicate : public Device::ReenumeratePredicate {
public:
    bool ShouldPerformAssociation(Common::shared_ptr<Device>, Common::string) override { return false; }
    bool DeferOperations() override { return true; }
};

}  // namespace Core
