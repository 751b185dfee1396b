/*
 * Decides which devices of the diagnostic tree count as diagnosable and publishes progress while
 * that tree is discovered again. The CYORGen constructor fills the shared type sets, and the
 * counting functions look a device's type up in the first of them. The predicate is asked about
 * each operation and each recursion, and passes devices on to its callbacks together with an
 * untyped context. The CYORGen callbacks cast that context back to a generator, refresh its total
 * through discoveryCount and hand the figures to the reporter if there is one.
 */
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/ReportGenerator.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Device = Interface::MAVEMod::Device;
namespace Storage = Interface::StorageMod;

Common::string typeOf(const Core::Device& device) { return device.GetValueFor(Device::ATTR_NAME_TYPE); }

// False for a device without a parent, so the root can be asked as well.
bool parentTypeIs(const Core::Device& device, const char* type)
{
    const DevicePtr parent = device.GetParent();
    return parent && typeOf(*parent) == type;
}

// The sets are static, so the first generator fills them and a later one finds them filled and
// leaves them as they are.
void fill(std::set<Common::string>& types, std::initializer_list<const char*> members)
{
    if (!types.empty()) {
        return;
    }
    for (const char* member : members) {
        types.insert(Common::string(member));
    }
}

// The progress of the re-enumeration: the devices of the whole diagnostic tree, none processed.
void publishDiscoveryProgress(CYORGen& generator, const DevicePtr& device, const Common::string& filter)
{
    // The total is taken anew at each step because discovery changes the tree between two reports.
    generator.numDevicesTotal = generator.discoveryCount.CountAround(&generator, device, filter);
    generator.reporter->UpdateProgress(generator.numTopLevelDevices, generator.numControllerDevicesProcessed,
                                       generator.numControllerDevicesTotal, generator.currentTopLevelDevice, 0,
                                       generator.numDevicesTotal, generator.currentDevice);
}

} // namespace

// Empty until a CYORGen is constructed; until then ownDiagnosableCount finds no type here and
// gives 0.
std::set<Common::string> CYORGen::sm_DiagnosableDeviceTypes;
std::set<Common::string> CYORGen::sm_SSDDiagnosableDeviceTypes;
std::set<Common::string> CYORGen::sm_SSDReportIncludedDeviceTypes;

CYORGen::CYORGen(const std::string& label, const std::string& version) : appLabel(label), appVersion(version)
{
    fill(sm_DiagnosableDeviceTypes,
         {Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
          Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
          Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER, Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE,
          Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, Storage::Array::ATTR_VALUE_TYPE_ARRAY,
          Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
          Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE,
          Storage::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, Storage::SEP::ATTR_VALUE_TYPE_SEP,
          Storage::Expander::ATTR_VALUE_TYPE_EXPANDER});
    // Controllers and physical drives only: enclosures, arrays and logical drives are left out.
    fill(sm_SSDDiagnosableDeviceTypes,
         {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
          Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
          Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
          Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
          Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE});
    // The types of the set above plus the drive cage and the storage enclosure.
    fill(sm_SSDReportIncludedDeviceTypes,
         {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
          Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
          Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER, Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE,
          Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
          Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
          Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE});
}

// A failed controller qualifies wherever it sits. A working one qualifies only directly below the
// mod root, so a controller inside a storage system does not.
bool isTopLevelController(const Core::Device& device)
{
    const Common::string type = typeOf(device);
    if (type == Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER) {
        return true;
    }
    return type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
           parentTypeIs(device, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
}

// Looks for the device's ID inside the filter text, so one filter can name several devices.
// Callers handle the empty filter, which means no restriction, before they ask.
bool matchesDeviceFilter(const Core::Device& device, const Common::string& filter)
{
    return filter.find(device.GetValueFor(Device::ATTR_NAME_UNIQUE_ID)) != Common::npos;
}

// Gives 1 for a device that counts, 0 for a type outside the set, and -1 for a top-level
// controller or storage system that the filter leaves out. Callers must test for the negative
// value before adding it up.
int ownDiagnosableCount(const Core::Device& device, const Common::string& filter)
{
    const Common::string type = typeOf(device);
    if (CYORGen::sm_DiagnosableDeviceTypes.count(type) == 0) {
        return 0;
    }
    const bool topLevel = isTopLevelController(device) || type == Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
    return !filter.empty() && topLevel && !matchesDeviceFilter(device, filter) ? -1 : 1;
}

// Adds the device's own count to that of its whole subtree. A controller that passes the filter,
// with two physical drives and a child of an unlisted type, gives 1 + 1 + 1 + 0 = 3.
int CYORGen::CountDiagnosableDevices(CYORGen* generator, const DevicePtr& device, const Common::string& filter)
{
    int count = ownDiagnosableCount(*device, filter);
    // Leaving before the children are visited takes the whole subtree out. Below this level the
    // drives are not compared with the filter, so going on would count them.
    if (count < 0) {
        return 0;
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        count += CountDiagnosableDevices(generator, *child, filter);
    }
    return count;
}

// The context must point to a CYORGen. Without a reporter the count is skipped too.
void CYORGen::ReportDevice(DevicePtr device, void* context, const Common::string& filter)
{
    CYORGen& generator = *static_cast<CYORGen*>(context);
    if (generator.reporter != nullptr) {
        publishDiscoveryProgress(generator, device, filter);
    }
}

// Does not raise numTopLevelDevices; ReportTopLevelController does that.
void CYORGen::DiscoverTopLevelController(DevicePtr device, void* context, const Common::string& filter)
{
    ReportDevice(device, context, filter);
}

void CYORGen::ReportTopLevelController(DevicePtr device, void* context, const Common::string& filter)
{
    CYORGen& generator = *static_cast<CYORGen*>(context);
    // Raised before the reporter is checked, so the number is kept even when nobody is shown the
    // progress.
    ++generator.numTopLevelDevices;
    if (generator.reporter == nullptr) {
        return;
    }
    generator.numDevicesTotal = generator.discoveryCount.CountAround(&generator, device, filter);
    generator.currentTopLevelDevice = getDeviceDescription(device).c_str();
    generator.reporter->UpdateProgress(generator.numTopLevelDevices, generator.numControllerDevicesProcessed,
                                       generator.numControllerDevicesTotal, generator.currentTopLevelDevice, 0,
                                       generator.numDevicesTotal, generator.currentDevice);
}

ReportTopLevelControllerPredicate::ReportTopLevelControllerPredicate(Callback discoverTopLevelController,
                                                                     Callback reportTopLevelController,
                                                                     Callback reportDevice, void* context,
                                                                     const Common::string& deviceFilter)
    : m_discoverTopLevelController(discoverTopLevelController), m_reportTopLevelController(reportTopLevelController),
      m_reportDevice(reportDevice), m_context(context), m_deviceFilter(deviceFilter)
{
}

// The announcement is a side effect: the result depends on the operation alone, not on the device
// or the filter.
bool ReportTopLevelControllerPredicate::ShouldPerformDiscovery(DevicePtr device, Common::string operation)
{
    const Common::string type = typeOf(*device);
    // A controller inside a storage system is not announced here, since the storage system is
    // announced when it looks for its controllers. A non-Vantis controller is announced for
    // whatever operation is asked about.
    const bool announces =
        (type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
         operation == Storage::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES &&
         !parentTypeIs(*device, Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) ||
        (type == Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM &&
         operation == Storage::StorageSystem::OPERATION_DISCOVER_ARRAY_CONTROLLERS) ||
        type == Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;
    if (announces && (m_deviceFilter.empty() || matchesDeviceFilter(*device, m_deviceFilter))) {
        m_discoverTopLevelController(device, m_context, m_deviceFilter);
    }
    // These four operations are refused for all devices; any other operation goes ahead.
    return !(operation == Storage::LogicalDrive::OPERATION_DISCOVER_DISK_EXTENTS ||
             operation == Storage::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS ||
             operation == Storage::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS ||
             operation == Storage::PhysicalDrive::OPERATION_DISCOVER_PHYS);
}

// Recursion is never refused. Each device is reported first, and a storage system or a controller
// directly below the root is then reported a second time as a top-level device.
bool ReportTopLevelControllerPredicate::ShouldRecurse(DevicePtr device)
{
    m_reportDevice(device, m_context, m_deviceFilter);
    const Common::string type = typeOf(*device);
    if (type == Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM ||
        (type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
         parentTypeIs(*device, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))) {
        m_reportTopLevelController(device, m_context, m_deviceFilter);
    }
    return true;
}

} // namespace QVYUDCOMMON
