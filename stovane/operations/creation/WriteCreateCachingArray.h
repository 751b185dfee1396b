#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "operations/creation/WriteCreateArray.h"

namespace Operations {

// The array creation in its caching form: a solid-state caching array, at most one per
// controller, to hold the cache of a data logical drive.
class WriteCreateCachingArray : public WriteCreateArray {
public:
    WriteCreateCachingArray();

    // The unassigned solid-state drives, SAS before SATA.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

// The array creation's test, then: the controller caches on solid-state drives, its cache is
// usable, no array transforms, no caching array exists, a data logical drive can be cached,
// and an unassigned solid-state drive is free.
class WriteCreateCachingArrayFilter : public FilterCreateArray {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
