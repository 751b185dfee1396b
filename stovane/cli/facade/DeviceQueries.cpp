#include "cli/facade/DeviceQueries.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Facade::DeviceQueries {

namespace {

void addCriteria(Core::DeviceFinder& finder, const Criteria& criteria)
{
    for (const Criterion& criterion : criteria) {
        finder.AddCriterion(Core::Attribute(criterion.name, Core::AttributeValue(criterion.value)));
    }
}

} // namespace

Common::string valueOf(const DevicePtr& device, const char* name)
{
    return device ? device->GetValueFor(name) : Common::string();
}

std::string textOf(const DevicePtr& device, const char* name) { return toStd(valueOf(device, name)); }

bool hasAttribute(const DevicePtr& device, const char* name) { return device && device->HasAttribute(name); }

bool hasValue(const DevicePtr& device, const char* name, const Common::string& value)
{
    return device && device->HasAttributeAndIs(name, value);
}

bool isOfType(const DevicePtr& device, const char* type)
{
    return device && device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
}

bool parentIsOfType(const DevicePtr& device, const char* type)
{
    return device && device->HasParent() && isOfType(device->GetParent(), type);
}

DevicePtr storageSystemOrSelf(const DevicePtr& device)
{
    if (parentIsOfType(device, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return device->GetParent();
    }
    return device;
}

void findBelow(const DevicePtr& start, const Criteria& criteria, DeviceList& found)
{
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
}

DeviceList findBelow(const DevicePtr& start, const Criteria& criteria)
{
    DeviceList found;
    findBelow(start, criteria, found);
    return found;
}

DevicePtr findFirstBelow(const DevicePtr& start, const Criteria& criteria)
{
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

DevicePtr firstAssociated(const DevicePtr& device, const char* association)
{
    const DeviceList devices = associatedDevices(device, association);
    return devices.empty() ? DevicePtr() : *devices.begin();
}

DeviceList associatedDevices(const DevicePtr& device, const char* association)
{
    DeviceList devices;
    if (!device || !device->HasAssociation(association)) {
        return devices;
    }
    const Common::shared_ptr<Core::DeviceAssociation> found = device->GetAssociation(association);
    if (!found) {
        return devices;
    }
    for (auto member = found->BeginDevice(); member != found->EndDevice(); ++member) {
        devices.push_back(*member);
    }
    return devices;
}

bool holds(const DeviceList& devices, const DevicePtr& device)
{
    for (const DevicePtr& held : devices) {
        if (held.get() == device.get()) {
            return true;
        }
    }
    return false;
}

void appendOnce(DeviceList& devices, const DevicePtr& device)
{
    if (!holds(devices, device)) {
        devices.push_back(device);
    }
}

std::string toStd(const Common::string& text) { return std::string(text.view()); }

} // namespace Facade::DeviceQueries
