#include "cli/target/CommandTarget.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/DisplaySortKeys.h"
#include "cli/grammar/TargetWords.h"
#include "cli/grammar/TextCase.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char NO_DRIVES[] = "The specified controller does not have any physical drives on it.";
constexpr const char NO_SSD_DRIVES[] = "The specified controller does not have any SSD physical drives on it.";

const Criterion PHYSICAL_DRIVE{ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE};
const Criterion NON_ARRAY_DRIVE{ATTR_NAME_TYPE, StorageMod::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE};

bool isSolidState(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD) ||
           hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
}

// An array or a controller searches from the device that holds it, unless that is the root.
DevicePtr allDrivesRoot(const DevicePtr& start)
{
    const bool held = isOfType(start, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) ||
                      isOfType(start, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (held && start->HasParent() &&
        !isOfType(start->GetParent(), Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)) {
        return start->GetParent();
    }
    return start;
}

void appendDrivesWith(const DevicePtr& root, const char* association, DeviceList& drives)
{
    Core::DeviceFinder finder(root);
    finder.AddCriterion(Core::Attribute(PHYSICAL_DRIVE.name, Core::AttributeValue(PHYSICAL_DRIVE.value)));
    finder.AddAssociationCriterion(association);
    DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const DevicePtr& drive : found) {
        appendOnce(drives, drive);
    }
}

// A controller outside the array family holds plain drives of their own type, with no array
// role: all of them, in tree order, are its drives.
bool holdsNonArrayDrives(const DevicePtr& start)
{
    return isOfType(start, StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
}

// Spares array by array, transient data drives, unassigned drives, data drives; a drive
// that serves several arrays is listed once.
DeviceList allDrivesOf(const DevicePtr& root)
{
    DeviceList drives;
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        if (isOfType(*child, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
            for (const DevicePtr& spare : associatedDevices(*child, StorageMod::Array::ASSOCIATION_SPARE_DRIVE)) {
                appendOnce(drives, spare);
            }
        }
    }
    appendDrivesWith(root, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE, drives);
    for (const DevicePtr& drive : findBelow(root, {PHYSICAL_DRIVE})) {
        if (hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            appendOnce(drives, drive);
        }
    }
    appendDrivesWith(root, Drive::ASSOCIATION_DATA_DRIVE, drives);
    return drives;
}

// The array a drive of a labelled target belongs to; the other arrays a spare serves are
// kept from being its display place.
DevicePtr arrayOfDrive(const DevicePtr& drive, const std::string& label)
{
    if (drive->HasAssociation(Drive::ASSOCIATION_DATA_DRIVE)) {
        return firstAssociated(drive, Drive::ASSOCIATION_DATA_DRIVE);
    }
    if (drive->HasAssociation(Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE)) {
        return firstAssociated(drive, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE);
    }
    DevicePtr owner;
    for (const DevicePtr& array : associatedDevices(drive, Drive::ASSOCIATION_SPARE_DRIVE)) {
        if (hasValue(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL, label.c_str())) {
            owner = array;
        } else {
            recordSparePlacement(drive, array);
        }
    }
    return owner;
}

} // namespace

bool CTarget::resolvePhysicalDrives(const std::string& word, const std::string& arrayLabel, bool solidStateOnly)
{
    const DevicePtr start = firstDevice();
    if (!start) {
        return false;
    }
    if (word == Grammar::TargetWords::ALL_UNASSIGNED) {
        DevicePtr root = start;
        if (isOfType(start, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            root = storageSystemOrSelf(start);
        }
        DeviceList drives =
            findBelow(root, {PHYSICAL_DRIVE, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
        if (solidStateOnly) {
            filterSSDPhysicalDrives(drives);
        }
        replaceWith(drives);
    } else if (word == Grammar::TargetWords::ALL) {
        const DevicePtr root = allDrivesRoot(start);
        DeviceList drives = holdsNonArrayDrives(start) ? findBelow(start, {NON_ARRAY_DRIVE})
                            : arrayLabel.empty()       ? allDrivesOf(root)
                                                       : findBelow(root, {PHYSICAL_DRIVE});
        if (solidStateOnly) {
            filterSSDPhysicalDrives(drives);
        }
        replaceWith(drives);
        m_arrayLabel = arrayLabel;
        filterDrivesByArrayLabel(arrayLabel);
    } else {
        resolveDriveAddress(start, word, solidStateOnly);
    }
    if (word == Grammar::TargetWords::ALL) {
        // A storage system whose arrays could not be found says so, rather than that it has no drives.
        return foundOrReportUnreadConfiguration(start, solidStateOnly ? NO_SSD_DRIVES : NO_DRIVES);
    }
    return foundOrReport(std::string("The specified controller does not have any") + (solidStateOnly ? " SSD" : "") +
                         " physical drives identified by '" + word + "'");
}

// The one drive at the address the word names; a range or a list of addresses names none.
void CTarget::resolveDriveAddress(const DevicePtr& start, const std::string& word, bool solidStateOnly)
{
    const DevicePtr drive =
        CMFacade().selectPhysicalDrives(start, CLI_HELPERS::tokenize(Grammar::toUpperAscii(word), true, ':'), false);
    m_devices.clear();
    if (drive && (!solidStateOnly || isSolidState(drive))) {
        m_devices.push_back(TargetEntry{drive, false});
    }
}

void CTarget::filterSSDPhysicalDrives(DeviceList& devices)
{
    DeviceList kept;
    for (const DevicePtr& device : devices) {
        if (isSolidState(device)) {
            kept.push_back(device);
        }
    }
    devices = kept;
}

void CTarget::filterDrivesByArrayLabel(std::string label)
{
    if (label.empty()) {
        return;
    }
    TargetList kept;
    for (const TargetEntry& entry : m_devices) {
        const DevicePtr array = arrayOfDrive(entry.device, label);
        if (hasValue(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL, label.c_str())) {
            kept.push_back(TargetEntry{entry.device, false});
        }
    }
    m_devices = kept;
}
