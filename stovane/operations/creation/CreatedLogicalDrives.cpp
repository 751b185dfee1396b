#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/LogicalDriveDiskSearch.h"
#include "schema/LogicalDrive.h"
#include "schema/OwningController.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/iterators/LogicalDriveIterator.h"

// Devices for the logical drives a creation made, taken from the operating system's list
// of the controller's logical drives, so that the tree shows them before the next discovery.
namespace Operations {

namespace {

Common::string text(const std::string& value)
{
    return Common::string(value.c_str(), value.size());
}

}  // namespace

void WriteCreateLogicalDrive::addCreatedLogicalDrives(Schema::Array& array, const LogicalDriveMap& created) const
{
    std::uint32_t remaining = created.count();
    const DevicePtr owner = array.HasParent() ? Schema::findOwningController(array.GetParent()) : DevicePtr();
    const auto* controller = dynamic_cast<const ConcreteTOLKDevice*>(owner.get());
    if (controller != nullptr) {
        LocalLogicalDriveIterator drives(controller->getHandle());
        for (auto entry = drives.begin(); entry != drives.end() && remaining != 0; ++entry) {
            const IMHandle handle = *entry;
            const std::uint16_t number = drives.getVolumeNumber(handle);
            if (number >= created.getMaxDrives() || !created.isDriveSet(number)) {
                continue;
            }
            --remaining;
            const DevicePtr drive(new Schema::LogicalDrive(number, text(drives.getBusId(handle)), text(drives.getTargetId(handle)),
                                                           text(drives.getLunId(handle)), text(drives.getDiskId(handle)),
                                                           handle, drives.getInUse(handle) != 0,
                                                           text(drives.getAccessName(handle))));
            array.PublishDevice(drive);
            noteDiskSearch(*drive, {drives.getDiskUnanswered(handle), drives.getDiskTimedOut(handle),
                                    drives.getDiskNamedByPlace(handle), drives.getDiskCutShort(handle)});
            Core::Device::ReenumeratePredicate predicate;
            drive->Reenumerate(predicate);
            array.addLogicalDrive(number);
            array.Refresh();
        }
    }
    for (auto child = array.BeginChild(); child != array.EndChild(); ++child) {
        if ((*child)->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            (*child)->Refresh();
        }
    }
    if (array.HasParent()) {
        array.GetParent()->Refresh();
    }
}

}  // namespace Operations
