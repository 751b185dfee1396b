#include "core/DeviceFactory.h"

#include "core/Device.h"

namespace Core {

DeviceFactory::RootCreator DeviceFactory::sm_rootCreator = nullptr;

void DeviceFactory::SetRootCreator(RootCreator creator)
{
    sm_rootCreator = creator;
}

// The holder is set before the refresh, so that a request for the root made during that
// refresh answers the same root instead of creating a second one.
Common::shared_ptr<Device> DeviceFactory::GetModRoot()
{
    static Common::shared_ptr<Device> modRoot;
    if (!modRoot && sm_rootCreator != nullptr) {
        modRoot = sm_rootCreator();
        if (modRoot) {
            modRoot->Refresh();
        }
    }
    return modRoot;
}

}  // namespace Core
