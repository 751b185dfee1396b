#pragma once

#include <map>
#include <string>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "operations/planner/VirtualArray.h"

namespace Operations {

// Hands out the plan of an array device to the write operations that change its geometry:
// between a get and the release of that plan every get for the same device returns the same
// plan with the changes made so far. The plans live in one map for the process, used only by
// the thread that runs commands.
class VirtualArrayFactory {
public:
    // Builds a plan from the device; the plan already held for the device wins over it.
    Common::shared_ptr<VirtualArray> getVirtualArray(const Common::shared_ptr<Core::Device>& array);
    // Forgets the plan of the plan's device; the caller's reference stays usable.
    void releaseVirtualArray(const Common::shared_ptr<VirtualArray>& plan);
    // The decimal address of the plan's device ("0" without one).
    static Common::string makeKey(const VirtualArray& plan);

private:
    using PlanMap = std::map<std::string, Common::shared_ptr<VirtualArray>>;
    // Made on first use, so that it goes before the device model's own statics at exit.
    static PlanMap& sm_VirtualArrayPtrMap();
};

}  // namespace Operations
