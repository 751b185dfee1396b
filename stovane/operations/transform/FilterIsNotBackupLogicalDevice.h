#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Not available for an array or a logical drive that is the backup half of a split mirror,
// orphaned or not; every other device passes.
class FilterIsNotBackupLogicalDevice : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
