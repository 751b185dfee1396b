#include "core/DeviceAttributeText.h"

#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "interface/MAVEModNames.h"

namespace Core {

Common::string DeviceAttributeText(const Common::shared_ptr<Device>& device, const Common::string& name)
{
    if (!device) {
        return Common::string();
    }
    Common::shared_ptr<Device::Mutex> mutex = device->GetMutex();
    Common::Synchronization::ScopedMutexLock<Device::Mutex> lock(*mutex);
    return device->GetValueFor(name);
}

Common::string DeviceTypeText(const Common::shared_ptr<Device>& device)
{
    return DeviceAttributeText(device, Interface::MAVEMod::Device::ATTR_NAME_TYPE);
}

}  // namespace Core
