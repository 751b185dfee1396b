#include "diagnostics/report/DeviceDescription.h"

#include "common/AttributeDisplayValue.h"
#include "common/DeviceDisplayName.h"
#include "common/SizeConversion.h"
#include "common/SizeUnits.h"
#include "common/StringMapper.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/ReportStatusNames.h"

namespace QVYUDCOMMON {

namespace {

namespace StorageMod = Interface::StorageMod;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;
namespace ArrayController = Interface::StorageMod::ArrayController;

using DevicePtr = Common::shared_ptr<Core::Device>;

// The device model as the controller display name reads it.
struct CoreDeviceModel {
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using AttributeValue = Core::AttributeValue;
    using Finder = Core::DeviceFinder;
};

constexpr char UNKNOWN[] = "Unknown";
constexpr char STORAGE_ENCLOSURE[] = "Storage Enclosure";
constexpr char SEP_TITLE[] = "SEP";

bool has(const DevicePtr& device, const char* name)
{
    return device->HasAttribute(Common::string(name));
}

Common::string valueOf(const DevicePtr& device, const char* name)
{
    return device->GetValueFor(Common::string(name));
}

Common::string typeOf(const DevicePtr& device)
{
    return valueOf(device, Interface::MAVEMod::Device::ATTR_NAME_TYPE);
}

Common::string parentType(const DevicePtr& device)
{
    if (!device->HasParent()) {
        return Common::string();
    }
    const DevicePtr parent = device->GetParent();
    return parent ? typeOf(parent) : Common::string();
}

// The attribute's value as the report shows it, without a display-text mapper.
Common::string displayed(const char* name, const Common::string& value, const Common::string& deviceType)
{
    return Common::formatAttributeDisplayValue(Common::string(name), value, deviceType, Common::shared_ptr<StringMapper>());
}

// The value, or "Unknown" when it is the unknown marker.
Common::string known(const DevicePtr& device, const char* name, const char* unknownValue)
{
    const Common::string value = valueOf(device, name);
    return value == unknownValue ? Common::string(UNKNOWN) : value;
}

struct InterfaceText {
    const char* value;
    const char* drive;
    const char* array;
};

const InterfaceText INTERFACE_TEXTS[] = {
    {PhysicalDrive::ATTR_VALUE_INTERFACE_PARALLEL, "Parallel SCSI", "Parallel SCSI"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SAS, "SAS", "SAS"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SATA, "SATA", "SATA"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_LOGICAL, "SAS Logical", "SAS Logical"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_LOGICAL, "SATA Logical", "SATA Logical"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD, "Solid State SAS", "SAS Solid State"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_SSD, "Solid State SATA", "SATA Solid State"},
    {PhysicalDrive::ATTR_VALUE_INTERFACE_UNKNOWN, "Unknown", "Unknown"},
};

const InterfaceText* interfaceText(const Common::string& value)
{
    for (const InterfaceText& row : INTERFACE_TEXTS) {
        if (value == row.value) {
            return &row;
        }
    }
    return nullptr;
}

Common::string controllerTitle(const DevicePtr& device)
{
    Common::string title =
        Common::getControllerDisplayName<CoreDeviceModel>(device, Common::shared_ptr<StringMapper>());
    const Common::string state = valueOf(device, ArrayController::ATTR_NAME_REDUNDANT_STATE);
    if (!has(device, ArrayController::ATTR_NAME_REDUNDANT_STATE)) {
        return title;
    }
    if (state == ArrayController::ATTR_VALUE_REDUNDANT_STATE_STANDBY) {
        title += " (Standby)";
    } else if (state == ArrayController::ATTR_VALUE_REDUNDANT_STATE_ACTIVE) {
        title += " (Active)";
    }
    return title;
}

Common::string nonVantisControllerTitle(const DevicePtr& device)
{
    Common::string title("Non Vantis Controller");
    const Common::string name = valueOf(device, Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME);
    if (!name.empty()) {
        title += ": " + name;
    }
    return title;
}

Common::string locationText(const DevicePtr& drive)
{
    const Common::string type = typeOf(drive);
    if (!has(drive, PhysicalDrive::ATTR_NAME_BOX)) {
        return displayed(PhysicalDrive::ATTR_NAME_SCSI_BUS, valueOf(drive, PhysicalDrive::ATTR_NAME_SCSI_BUS), type) +
               ":" +
               displayed(PhysicalDrive::ATTR_NAME_SCSI_ID, valueOf(drive, PhysicalDrive::ATTR_NAME_SCSI_ID), type);
    }
    Common::string location;
    const char* separator = "";
    if (has(drive, PhysicalDrive::ATTR_NAME_PORT)) {
        location +=
            displayed(PhysicalDrive::ATTR_NAME_PORT,
                      known(drive, PhysicalDrive::ATTR_NAME_PORT, PhysicalDrive::ATTR_VALUE_PORT_UNKNOWN), type);
        separator = ":";
    }
    const Common::string box = known(drive, PhysicalDrive::ATTR_NAME_BOX, PhysicalDrive::ATTR_VALUE_BOX_UNKNOWN);
    if (box != "0") {
        location += separator + displayed(PhysicalDrive::ATTR_NAME_BOX, box, type);
        separator = ":";
    }
    if (has(drive, PhysicalDrive::ATTR_NAME_BAY)) {
        location += separator +
                    displayed(PhysicalDrive::ATTR_NAME_BAY,
                              known(drive, PhysicalDrive::ATTR_NAME_BAY, PhysicalDrive::ATTR_VALUE_BAY_UNKNOWN), type);
    }
    return location;
}

// "(size interface) ", "(size) " or "(interface) "; empty when the drive has neither.
Common::string sizeAndInterface(const DevicePtr& drive)
{
    const Common::string size =
        has(drive, PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS)
            ? Common::formatBlocksText(valueOf(drive, PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS), Common::SIZE_MODE_MARKETED)
            : Common::string();
    Common::string part = size;
    if (has(drive, PhysicalDrive::ATTR_NAME_INTERFACE)) {
        if (!size.empty()) {
            part += " ";
        }
        const InterfaceText* text = interfaceText(valueOf(drive, PhysicalDrive::ATTR_NAME_INTERFACE));
        if (text != nullptr) {
            part += text->drive;
        }
    }
    return part.empty() ? part : "(" + part + ") ";
}

Common::string enclosureTitle(const DevicePtr& enclosure)
{
    namespace Enclosure = StorageMod::StorageEnclosure;
    const bool inStorageSystem = parentType(enclosure) == StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
    Common::string name(STORAGE_ENCLOSURE);
    bool marketed = false;
    const char* marketingAttribute = Interface::PresentationMod::StorageEnclosure::ATTR_NAME_MARKETING_NAME;
    if (has(enclosure, marketingAttribute) && valueOf(enclosure, marketingAttribute) != STORAGE_ENCLOSURE) {
        name = valueOf(enclosure, marketingAttribute);
        marketed = true;
    }
    if ((!marketed || name.empty()) && has(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID)) {
        name = valueOf(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID);
    }
    const bool serialNumber = has(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER) &&
                              !valueOf(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER).empty();
    const bool internal = valueOf(enclosure, Enclosure::ATTR_NAME_LOCATION) == Enclosure::ATTR_VALUE_LOCATION_INTERNAL;
    if (internal && (inStorageSystem || !marketed || !serialNumber)) {
        name = "Internal Drive Cage";
    }
    const Common::string port = valueOf(enclosure, Enclosure::ATTR_NAME_PORT);
    const Common::string box = valueOf(enclosure, Enclosure::ATTR_NAME_BOX);
    if (!port.empty() && !box.empty()) {
        return name + " at Port " + port + " : Box " + box;
    }
    if (!port.empty()) {
        return name + " at Port " + port;
    }
    if (!box.empty()) {
        return name + " at Box " + box;
    }
    return name;
}

Common::string driveCageTitle(const DevicePtr& cage)
{
    namespace DriveCage = StorageMod::DriveCage;
    if (has(cage, DriveCage::ATTR_NAME_DUPLEX_LOCATION)) {
        const Common::string position = valueOf(cage, DriveCage::ATTR_NAME_DUPLEX_LOCATION);
        const char* where = position == DriveCage::ATTR_VALUE_DUPLEX_LOCATION_BOTTOM ? "Bottom"
                            : position == DriveCage::ATTR_VALUE_DUPLEX_LOCATION_TOP  ? "Top"
                                                                                     : UNKNOWN;
        return Common::string("Drive Cage (") + where + ")";
    }
    if (has(cage, DriveCage::ATTR_NAME_PORT)) {
        return "Drive Cage on Port " + valueOf(cage, DriveCage::ATTR_NAME_PORT);
    }
    return Common::string("Drive Cage");
}

Common::string logicalDriveTitle(const DevicePtr& drive)
{
    namespace LogicalDrive = StorageMod::LogicalDrive;
    const Common::string none;
    Common::string title = "Logical Drive " + displayed(LogicalDrive::ATTR_NAME_DRIVE_NUMBER,
                                                        valueOf(drive, LogicalDrive::ATTR_NAME_DRIVE_NUMBER), none);
    const bool caching =
        valueOf(drive, LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE) == LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
    if (caching && has(drive, LogicalDrive::ATTR_NAME_PRIMARY_LUN)) {
        title +=
            " (VantisCache for Logical Drive " +
            displayed(LogicalDrive::ATTR_NAME_DRIVE_NUMBER, valueOf(drive, LogicalDrive::ATTR_NAME_PRIMARY_LUN), none) +
            ")";
    }
    return title;
}

Common::string arrayTitle(const DevicePtr& array)
{
    namespace Array = StorageMod::Array;
    const InterfaceText* text = interfaceText(valueOf(array, Array::ATTR_NAME_INTERFACE));
    Common::string title(text != nullptr && has(array, Array::ATTR_NAME_INTERFACE) ? text->array : UNKNOWN);
    const bool caching = valueOf(array, Array::ATTR_NAME_ARRAY_TYPE) == Array::ATTR_VALUE_ARRAY_TYPE_CACHE;
    title += caching ? " VantisCache Array " : " Array ";
    title += displayed(Array::ATTR_NAME_ARRAY_NUMBER,
                       valueOf(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL), Common::string());
    return title;
}

Common::string sepTitle(const DevicePtr& sep)
{
    namespace SEP = StorageMod::SEP;
    Common::string title(SEP_TITLE);
    if (has(sep, Interface::PresentationMod::SEP::ATTR_NAME_MARKETING_NAME)) {
        title = valueOf(sep, Interface::PresentationMod::SEP::ATTR_NAME_MARKETING_NAME);
    }
    if (title != SEP_TITLE) {
        return title;
    }
    if (parentType(sep) == StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        title = "Enclosure SEP";
    }
    const Common::string none;
    const Common::string product =
        has(sep, SEP::ATTR_NAME_PRODUCT_ID)
            ? displayed(SEP::ATTR_NAME_PRODUCT_ID, valueOf(sep, SEP::ATTR_NAME_PRODUCT_ID), none).trim()
            : Common::string();
    Common::string vendor;
    if (has(sep, SEP::ATTR_NAME_VENDOR_ID)) {
        vendor = displayed(SEP::ATTR_NAME_VENDOR_ID, valueOf(sep, SEP::ATTR_NAME_VENDOR_ID), none).trim() + " ";
    }
    return title + " (" + vendor + product + ")";
}

Common::string expanderTitle(const DevicePtr& expander)
{
    const Common::string parent = parentType(expander);
    if (parent == StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        return Common::string("Enclosure Expander");
    }
    if (parent == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        return Common::string("Controller Expander");
    }
    return Common::string("Expander");
}

Common::string nonVantisDriveTitle(const DevicePtr& drive)
{
    const Common::string interface = valueOf(drive, PhysicalDrive::ATTR_NAME_INTERFACE);
    const char* media = interface == PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD    ? "Solid State SAS "
                        : interface == PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_SSD ? "Solid State SATA "
                                                                                    : "";
    Common::string title;
    if (has(drive, PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS)) {
        title =
            Common::formatBlocksText(valueOf(drive, PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS), Common::SIZE_MODE_MARKETED) + " ";
    }
    title += Common::string("Non Vantis ") + media + "Drive";
    if (has(drive, PhysicalDrive::ATTR_NAME_SERIAL_NUMBER)) {
        title += " (SN: " + valueOf(drive, PhysicalDrive::ATTR_NAME_SERIAL_NUMBER) + ")";
    }
    return title;
}

} // namespace

Common::string getDeviceDescription(Common::shared_ptr<Core::Device> device)
{
    const Common::string type = typeOf(device);
    if (type == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
        type == StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER ||
        type == StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) {
        return controllerTitle(device);
    }
    if (type == StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER) {
        return nonVantisControllerTitle(device);
    }
    if (type == PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {
        return "Physical Drive " + sizeAndInterface(device) + locationText(device);
    }
    if (type == StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE) {
        return "Tape Drive " + locationText(device);
    }
    if (type == StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        return enclosureTitle(device);
    }
    if (type == StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE) {
        return driveCageTitle(device);
    }
    if (type == StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        return logicalDriveTitle(device);
    }
    if (type == StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) {
        return arrayTitle(device);
    }
    if (type == StorageMod::SEP::ATTR_VALUE_TYPE_SEP) {
        return sepTitle(device);
    }
    if (type == StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER) {
        return expanderTitle(device);
    }
    if (type == StorageMod::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE) {
        return nonVantisDriveTitle(device);
    }
    return Common::string();
}

Common::string getAssociatedDeviceDescription(AssociationCriteria criteria, Common::shared_ptr<Core::Device> device)
{
    const DevicePtr controller = FindTopLevelControllers(device);
    if (!controller) {
        return Common::string();
    }
    Core::DeviceFinder finder(controller);
    for (auto entry = criteria.begin(); entry != criteria.end(); ++entry) {
        finder.AddCriterion(Core::Attribute(entry->first, entry->second));
    }
    const DevicePtr found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!found || typeOf(found) == Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) {
        return Common::string();
    }
    return getDeviceDescription(found);
}

} // namespace QVYUDCOMMON
