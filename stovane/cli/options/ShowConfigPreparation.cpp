#include "cli/options/ShowConfigPreparation.h"

#include "cli/facade/DeviceQueries.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Options {

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;

// The devices of the type below the start, the start included, in pre-order; with an
// association name only those that carry it.
DeviceList findOfType(const DevicePtr& start, const char* type, const char* association = nullptr)
{
    Core::DeviceFinder finder(start);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(type))));
    if (association != nullptr) {
        finder.AddAssociationCriterion(Common::string(association));
    }
    DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

// Runs the discovery on the device when it offers it; its result is not looked at.
void discoverIfOffered(const DevicePtr& device, const char* operation)
{
    const Common::string name(operation);
    if (device->HasOperation(name)) {
        device->PerformOperation(device->GetOperation(name));
    }
}

} // namespace

// Enclosure processors and expanders are discovered afresh on each storage enclosure and on
// the controller, which the re-enumeration of the controller does not do.
void prepareShowConfigDevices(StorageUTILS&, const Common::shared_ptr<Core::Device>& device, const std::string& type,
                              DeviceHandleList& devices)
{
    const bool drives = type == Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    DeviceList working;
    if (drives) {
        working = findOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE);
        for (const DevicePtr& drive : findOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            if (textOf(drive, Drive::ATTR_NAME_DRIVE_TYPE) == Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) {
                devices.push_back(drive);
            }
        }
    }
    const bool processors = type == StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
    if (processors || type == StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER) {
        const char* discovery = processors ? StorageMod::StorageEnclosure::OPERATION_DISCOVER_SEPS
                                           : StorageMod::StorageEnclosure::OPERATION_DISCOVER_EXPANDERS;
        for (const DevicePtr& enclosure :
             findOfType(device, StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
            discoverIfOffered(enclosure, discovery);
        }
        discoverIfOffered(device, discovery);
    }
    for (const DevicePtr& found : findOfType(device, type.c_str(), drives ? Drive::ASSOCIATION_DATA_DRIVE : nullptr)) {
        working.push_back(found);
    }
    const bool arrays = type == StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
    for (const DevicePtr& found : working) {
        devices.push_back(found);
        if (arrays) {
            for (const DevicePtr& spare : associatedDevices(found, StorageMod::Array::ASSOCIATION_SPARE_DRIVE)) {
                devices.push_back(spare);
            }
        }
    }
}

} // namespace Options
