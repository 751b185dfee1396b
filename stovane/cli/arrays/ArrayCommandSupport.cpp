#include "cli/arrays/ArrayCommandSupport.h"

#include "cli/arrays/ArrayCommandTexts.h"
#include "cli/facade/CMFacade.h"
#include "cli/grammar/Tokenizer.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;

} // namespace

void reportFailure(const std::string& message) { CError::reportError(message, "", ERROR_CODE); }

std::string textOf(const DevicePtr& device, const char* name)
{
    if (!device || !device->HasAttribute(name)) {
        return "";
    }
    return std::string(device->GetValueFor(name).view());
}

std::string textOf(const CapabilityPtr& capability, const char* name)
{
    if (!capability || !capability->HasAttribute(name)) {
        return "";
    }
    return std::string(capability->GetValueFor(name).view());
}

DeviceVector associatedDevices(const DevicePtr& device, const char* association)
{
    DeviceVector devices;
    if (!device || !device->HasAssociation(association)) {
        return devices;
    }
    const Common::shared_ptr<Core::DeviceAssociation> found = device->GetAssociation(association);
    if (!found) {
        return devices;
    }
    for (auto entry = found->BeginDevice(); entry != found->EndDevice(); ++entry) {
        devices.push_back(*entry);
    }
    return devices;
}

DevicePtr firstTarget(const StorageCLI& session)
{
    const TargetList& targets = session.m_utils->m_targetDevices;
    return targets.empty() ? DevicePtr() : targets.front().device;
}

DevicePtr driveSearchRoot(const DevicePtr& array)
{
    const DevicePtr controller = CMFacade().getController(array);
    if (!controller || !controller->HasParent()) {
        return controller;
    }
    const DevicePtr parent = controller->GetParent();
    if (textOf(parent, TYPE) == Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) {
        return parent;
    }
    return controller;
}

DevicePtr resolveDriveEntry(const DevicePtr& root, const std::string& entry)
{
    return CMFacade().selectPhysicalDrives(root, CLI_HELPERS::tokenize(entry, true, ':'), false);
}

DeviceVector physicalDrivesBelow(const DevicePtr& device)
{
    DeviceVector drives;
    if (!device) {
        return drives;
    }
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Common::string(TYPE),
                                        Core::AttributeValue(Common::string(
                                            Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
    Common::list<DevicePtr> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const DevicePtr& drive : found) {
        drives.push_back(drive);
    }
    return drives;
}

DeviceVector parseDrives(const DevicePtr& controller, const std::string& drives, std::string& message)
{
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    const CMFacade::DeviceList found =
        CMFacade().parseDriveList(controller, message, drives, "", allUnassigned, wildcardUnassigned);
    return DeviceVector(found.begin(), found.end());
}

std::string driveLocation(const DevicePtr& drive)
{
    const std::string name = CMFacade().getDeviceName(drive, 0);
    const std::size_t start = sizeof(Text::PHYSICAL_DRIVE_WORD);
    return name.size() > start ? name.substr(start) : "";
}

CapabilityPtr findChild(const CapabilityPtr& capability, const char* name, const std::string& value)
{
    if (!capability) {
        return CapabilityPtr();
    }
    Core::CapabilityFinder finder(capability);
    finder.AddCriterion(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str()))));
    return finder.Find();
}

void setTextArgument(Core::DeviceOperation& operation, const char* name, const std::string& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
}

} // namespace Arrays
