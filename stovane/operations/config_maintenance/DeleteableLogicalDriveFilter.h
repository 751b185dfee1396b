#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Whether a logical drive may be deleted now. The array's last deleteable logical drive
// goes without touching any other; a drive that lies before others means rewriting the
// array's layout, so only such a drive must also pass the controller, transformation,
// cache, array-state, move-support and failed-drive tests. Every drive must be free of the
// operating system and configured, and the members of an SSD caching pair must each be the
// last of their array. The first failing test's reason stands.
class FilterDeleteableLogicalDrive : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
