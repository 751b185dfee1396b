/*
 * Builds the logical drives of an array, either from the volume records the array already holds or
 * from a new enumeration of its controller. Both ways pass each new drive through handOver and
 * note the outcome of its disk search on the drive the array ends up holding, which may be an
 * older object. After that, visit compares the drives held with the array's logical drive map, and
 * a shortfall is both marked on the array and returned as a failure. The comparison must come
 * last, because it counts the children that the build step added.
 */
#include "operations/discovery/DiscoverLogicalDrive.h"

#include "core/OperationContext.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/LogicalDriveDiskSearch.h"
#include "schema/LogicalDrive.h"
#include "schema/OwningController.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/iterators/LogicalDriveIterator.h"

namespace Operations {

namespace {

// Whether the running re-enumeration started on another device than the array.
bool startedElsewhere(const Core::DeviceOperation& operation, const Schema::Array& array)
{
    // Without a context, or without a source device in it, the answer is false and the array's own
    // records are used.
    const Common::shared_ptr<Core::OperationContext> context = operation.GetOperationContext();
    const Common::string& key = Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;
    return context && context->HasAttribute(key) &&
           context->GetAttribute(key) != array.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
}

// Hands the logical drive to the array; a drive merged into the one already there takes the
// handle of this enumeration, so that its commands reach the object the library lists now.
// The drive the array holds then.
Schema::LogicalDrive& handOver(Schema::Array& array, Schema::LogicalDrive* drive, IMHandle handle)
{
    const Common::shared_ptr<Core::Device> owned(drive);
    if (array.PublishDevice(owned)) {
        return *drive;
    }
    // The new object was not added, so the drive already held is looked for with IsSameDevice
    // rather than by pointer. Only its handle is replaced here.
    for (auto child = array.BeginChild(); child != array.EndChild(); ++child) {
        auto* existing = dynamic_cast<Schema::LogicalDrive*>(child->get());
        if (existing != nullptr && existing->IsSameDevice(drive)) {
            static_cast<ConcreteSCSIDevice&>(*existing).setHandle(handle);
            return *existing;
        }
    }
    return *drive;
}

void buildFromRecords(Schema::Array& array)
{
    // The four texts are in the order the constructor takes them: bus, target, LUN and disk
    // identifier, as the enumeration below passes them.
    for (const ArrayStringRecord& record : array.getVolumeRecords()) {
        Schema::LogicalDrive& held =
            handOver(array,
                     new Schema::LogicalDrive(record.volumeNumber, record.texts[0], record.texts[1], record.texts[2],
                                              record.texts[3], record.handle, record.inUse != 0, record.accessName),
                     record.handle);
        noteDiskSearch(held, {record.diskUnanswered, record.diskTimedOut, record.diskNamedByPlace, record.diskCutShort});
    }
}

Common::string text(const std::string& value)
{
    return Common::string(value.c_str(), value.size());
}

void buildFromEnumeration(Schema::Array& array)
{
    const Common::shared_ptr<Core::Device> owner =
        array.HasParent() ? Schema::findOwningController(array.GetParent()) : Common::shared_ptr<Core::Device>();
    const auto* controller = dynamic_cast<const ConcreteTOLKDevice*>(owner.get());
    // An array without a parent, or whose owner is not a ConcreteTOLKDevice, gets no drives from
    // here; visit then judges by those it already holds.
    if (controller == nullptr) {
        return;
    }
    LocalLogicalDriveIterator drives(controller->getHandle());
    for (const IMHandle& handle : drives) {
        const std::uint16_t number = drives.getVolumeNumber(handle);
        // The iterator is opened on the controller, not on the array, so drives whose number is
        // not in this array's map are passed over.
        if (!array.getLogicalDriveMap().isDriveSet(number)) {
            continue;
        }
        Schema::LogicalDrive& held =
            handOver(array,
                     new Schema::LogicalDrive(number, text(drives.getBusId(handle)), text(drives.getTargetId(handle)),
                                              text(drives.getLunId(handle)), text(drives.getDiskId(handle)), handle,
                                              drives.getInUse(handle) != 0, text(drives.getAccessName(handle))),
                     handle);
        noteDiskSearch(held, {drives.getDiskUnanswered(handle), drives.getDiskTimedOut(handle), drives.getDiskNamedByPlace(handle),
                              drives.getDiskCutShort(handle)});
    }
}

// Whether a logical drive of the array's records has no device: the information manager
// could not identify it, so the tree would show the array without it.
bool missesLogicalDrives(Schema::Array& array)
{
    const LogicalDriveMap& numbers = array.getLogicalDriveMap();
    std::uint32_t held = 0;
    for (auto child = array.BeginChild(); child != array.EndChild(); ++child) {
        const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(child->get());
        // A child counts only if it still exists and its number is in the map. With 1, 2 and 5 in
        // the map and only 1 and 5 held, 2 is less than 3 and a drive is missing. An empty map
        // never reports one.
        if (drive != nullptr && (*child)->Exists() && numbers.isDriveSet(drive->getDriveNumber())) {
            ++held;
        }
    }
    return held < numbers.count();
}

}  // namespace

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array& array)
{
    if (startedElsewhere(*this, array)) {
        buildFromEnumeration(array);
    } else {
        buildFromRecords(array);
    }
    const bool missing = missesLogicalDrives(array);
    // Called for both outcomes, so the array is also told when nothing is missing.
    markLogicalDrivesUnread(array, missing);
    return missing ? Core::OperationReturn(Common::string(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE))
                   : Core::OperationReturn();
}

}  // namespace Operations
