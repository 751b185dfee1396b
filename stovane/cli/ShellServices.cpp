#include "cli/ShellServices.h"

namespace ShellServices {

Services& services()
{
    static Services table;
    return table;
}

std::unique_ptr<Target> makeTarget(std::ostream* stream)
{
    const auto factory = services().makeTarget;
    return factory != nullptr ? factory(stream) : nullptr;
}

bool Facade::isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr && facade->isDeviceType(device, type);
}

bool Facade::getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool tapeDrives) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr && facade->getPhysicalDrives(device, tapeDrives);
}

bool Facade::checkOperationReturn(const Core::OperationReturn& result) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr && facade->checkOperationReturn(result);
}

DeviceHandleList Facade::parseDriveList(const Common::shared_ptr<Core::Device>& controller,
                                        const std::string& drives) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr ? facade->parseDriveList(controller, drives) : DeviceHandleList{};
}

} // namespace ShellServices
