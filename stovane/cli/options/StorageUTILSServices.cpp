#include "cli/options/StorageUTILS.h"

#include <vector>

void StorageUTILS::validateCreateParameters()
{
    const auto handler = ShellServices::services().validateCreateParameters;
    if (handler == nullptr) {
        ShellServices::reportMissing("validateCreateParameters");
        return;
    }
    handler(*this);
}

// Without the option handler nothing was created, so there is nothing to re-enumerate.
bool StorageUTILS::createCachingLogicalDrive()
{
    const auto handler = ShellServices::services().createCachingLogicalDrive;
    if (handler == nullptr) {
        ShellServices::reportMissing("createCachingLogicalDrive");
        return true;
    }
    return handler(*this);
}

void StorageUTILS::sortDevices(DeviceHandleList& devices, bool physicalView)
{
    const auto handler = ShellServices::services().sortDevices;
    if (handler == nullptr) {
        ShellServices::reportMissing("sortDevices");
        return;
    }
    handler(devices, physicalView);
}

// Puts the targets into the order in which show lists them (show and setcache use it); each
// entry keeps its own mark.
void StorageUTILS::sortTargets(TargetList& targets, bool physicalView)
{
    DeviceHandleList devices;
    for (const TargetEntry& entry : targets) {
        devices.push_back(entry.device);
    }
    sortDevices(devices, physicalView);
    TargetList sorted;
    std::vector<bool> taken(targets.size(), false);
    for (const auto& device : devices) {
        for (std::size_t index = 0; index < targets.size(); ++index) {
            if (!taken[index] && targets[index].device.get() == device.get()) {
                taken[index] = true;
                sorted.push_back(targets[index]);
                break;
            }
        }
    }
    if (sorted.size() == targets.size()) {
        targets = std::move(sorted);
    }
}

void StorageUTILS::prepareShowConfig(const Common::shared_ptr<Core::Device>& device, const std::string& type,
                                     DeviceHandleList& devices)
{
    const auto handler = ShellServices::services().prepareShowConfig;
    if (handler == nullptr) {
        ShellServices::reportMissing("prepareShowConfig");
        return;
    }
    handler(*this, device, type, devices);
}
