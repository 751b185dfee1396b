#include "operations/planner/VirtualArrayFactory.h"

#include <cstdint>
#include <vector>

namespace Operations {

VirtualArrayFactory::PlanMap& VirtualArrayFactory::sm_VirtualArrayPtrMap()
{
    static PlanMap plans;
    return plans;
}

Common::shared_ptr<VirtualArray> VirtualArrayFactory::getVirtualArray(const Common::shared_ptr<Core::Device>& array)
{
    std::vector<std::string> withoutDevice;
    for (const auto& [key, plan] : sm_VirtualArrayPtrMap()) {
        if (!plan || !plan->hasDevice()) {
            withoutDevice.push_back(key);
        }
    }
    for (const std::string& key : withoutDevice) {
        sm_VirtualArrayPtrMap().erase(key);
    }
    Common::shared_ptr<VirtualArray> fresh(new VirtualArray(array));
    const std::string key = makeKey(*fresh).c_str();
    return sm_VirtualArrayPtrMap().emplace(key, fresh).first->second;
}

void VirtualArrayFactory::releaseVirtualArray(const Common::shared_ptr<VirtualArray>& plan)
{
    if (plan) {
        sm_VirtualArrayPtrMap().erase(makeKey(*plan).c_str());
    }
}

Common::string VirtualArrayFactory::makeKey(const VirtualArray& plan)
{
    const auto address = reinterpret_cast<std::uintptr_t>(plan.device().get());
    return Common::string(std::to_string(address).c_str());
}

}  // namespace Operations
