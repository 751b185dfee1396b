/*
 * Rebuilds the arrays below a controller or storage system from its logical drive records. Logical
 * drives that share data drives are gathered into one group, arrays of the previous tree without
 * logical drives are added, the operating system's volumes are attached, and each group is
 * published as an array. The steps share one ArrayWalk and depend on their order: volumes find
 * their group through a table filled by the walk, and an array receives its volumes when it is
 * constructed. A failed walk publishes no array.
 */
#include "operations/discovery/DiscoverArray.h"

#include <list>
#include <map>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/discovery/LogicalDriveWalk.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/CommandRecord.h"
#include "schema/Array.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "transport/iterators/LogicalDriveIterator.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
using namespace DriveMaps;

// Both are bits of the same record byte, so a value of 0x09 sets the two together.
constexpr std::uint8_t ROAMING_SPARES_FLAG = 0x01;
constexpr std::uint8_t IO_BYPASS_FLAG = 0x08;

// Serves both as the entry of a single logical drive and as the group into which such entries are
// merged.
struct ArrayInfo {
    LogicalDriveMap logicalDrives;
    PhysicalDriveMap data;
    PhysicalDriveMap transient;
    PhysicalDriveMap spares;
    PhysicalDriveMap activeSpares;
    PhysicalDriveMap failed;
    // Stays empty while entries are merged; addVolumes fills it once the groups are final.
    Schema::Array::VolumeRecordList volumes;
    std::uint32_t spareRebuildMode = Schema::Array::SPARE_REBUILD_MODE_DEDICATED;
    bool ioBypass = false;
};

using Groups = std::list<ArrayInfo>;

class DiscoverArrayFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(device.get())) {
            const Schema::StorageSystem::ControllerList& records = storageSystem->getControllerList();
            // Only the first controller record counts, and an empty list is treated as not active.
            const bool active = !records.empty() && records.begin()->active;
            return active ? Core::FilterReturn()
                          : unavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        FilterControllerStatus status;
        Core::FilterReturn result = localControllerThen(device, status);
        if (!result.m_available) {
            return result;
        }
        // The HBA mode is checked only after the status has passed, so a status reason takes
        // precedence.
        FilterControllerStatusHBAMode hbaMode;
        return hbaMode.Apply(device);
    }
};

// Drive maps are united, while the two settings follow opposite rules. One roaming entry makes the
// whole group roaming, and a later dedicated one does not undo it. I/O bypass holds only while all
// entries have it: true merged with false gives false for good.
void mergeMaps(ArrayInfo& group, const ArrayInfo& entry)
{
    orInto(group.logicalDrives, entry.logicalDrives);
    orInto(group.data, entry.data);
    orInto(group.transient, entry.transient);
    orInto(group.spares, entry.spares);
    orInto(group.activeSpares, entry.activeSpares);
    orInto(group.failed, entry.failed);
    if (entry.spareRebuildMode == Schema::Array::SPARE_REBUILD_MODE_ROAMING) {
        group.spareRebuildMode = Schema::Array::SPARE_REBUILD_MODE_ROAMING;
    }
    group.ioBypass = group.ioBypass && entry.ioBypass;
}

// The group the entry's data drives overlap first; a new group when none does.
Groups::iterator mergeArrayInfo(const ArrayInfo& entry, Groups& groups, bool keepExisting)
{
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        if (overlaps(group->data, entry.data)) {
            // With keepExisting set, the group found is returned untouched and the entry is
            // dropped.
            if (!keepExisting) {
                mergeMaps(*group, entry);
            }
            return group;
        }
    }
    groups.push_back(entry);
    return std::prev(groups.end());
}

// True only when the parent is not marked as supporting rapid parity initialization. On a parent
// that is, a drive with the same status is treated like any other.
bool isRapidParityInitializing(LogicalDriveRecords& records, const Core::Device& parent)
{
    const Common::string status = Schema::LogicalDrive::decodeStatus(recordOf<LOGICAL_DRIVE_STATUS>(records.status));
    const bool initializing = status == LogicalDriveNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS ||
                              status == LogicalDriveNames::ATTR_VALUE_STATUS_RPI_QUEUED;
    return initializing && !parent.HasPrivateAttributeAndIs(Controller::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                                            Controller::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE);
}

struct ArrayWalk {
    Core::Device& parent;
    TOLKDevice& controller;
    Core::OperationReturn& result;
    Groups groups;
    // Iterators into the list above. They stay valid as groups are appended, which a vector would
    // not guarantee.
    std::map<std::uint16_t, Groups::iterator> groupOf;
    // The data drives of all logical drives taken so far, needed in full before publishing.
    PhysicalDriveMap allData;
};

bool takeLogicalDrive(ArrayWalk& walk, std::uint16_t number, LogicalDriveRecords& records)
{
    // False means that nothing was recorded for this number, so a volume bearing it finds no group
    // later.
    if (isRapidParityInitializing(records, walk.parent) || !LogicalDriveWalk::isConfigured(records)) {
        return false;
    }
    ArrayInfo entry;
    entry.logicalDrives = emptyLogicalMap(walk.controller);
    entry.logicalDrives.setDrive(number);
    entry.data = readMap<DataDrives>(walk.controller, records.configuration);
    entry.spares = readMap<SpareDrives>(walk.controller, records.configuration);
    entry.activeSpares = readMap<ActiveSpareDrives>(walk.controller, records.status);
    entry.failed = readMap<FailedDrives>(walk.controller, records.status);
    orInto(walk.allData, entry.data);
    entry.transient = LogicalDriveWalk::originalDataDrives(walk.controller, number, records, walk.result);
    // What remains are drives that held the data originally but no longer do. Original drives {1,
    // 2, 3} and present drives {3, 4, 5} leave {1, 2}.
    removeFrom(entry.transient, entry.data);
    const std::uint8_t flags = replyOf(records.configuration).byte(LogicalDriveWalk::MORE_UNIT_FLAGS_OFFSET);
    // The roaming flag is ignored without spares, so a logical drive that has none cannot turn its
    // group to roaming.
    entry.spareRebuildMode = !isEmpty(entry.spares) && (flags & ROAMING_SPARES_FLAG) != 0
                                 ? Schema::Array::SPARE_REBUILD_MODE_ROAMING
                                 : Schema::Array::SPARE_REBUILD_MODE_DEDICATED;
    // The record's flag alone is not enough; the parent has to be marked as supporting I/O bypass
    // too.
    entry.ioBypass = (flags & IO_BYPASS_FLAG) != 0 &&
                     walk.parent.HasPrivateAttributeAndIs(Controller::ATTR_NAME_IO_BYPASS_SUPPORTED,
                                                          Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);
    walk.groupOf[number] = mergeArrayInfo(entry, walk.groups, false);
    return true;
}

// Arrays of the previous tree without logical drives stay, unless marked for deletion.
void keepArraysWithoutLogicalDrives(ArrayWalk& walk)
{
    Core::DeletedDeviceFinder finder(walk.parent.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)));
    DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& device : found) {
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        // Arrays that had logical drives are not carried over, as the records just read decide
        // about those.
        if (array == nullptr || device->Exists() || !isEmpty(array->getLogicalDriveMap()) || array->isMarkedForDeletion()) {
            continue;
        }
        ArrayInfo entry;
        entry.logicalDrives = emptyLogicalMap(walk.controller);
        entry.data = array->getDataDriveMap();
        entry.transient = emptyPhysicalMap(walk.controller);
        entry.spares = array->getSpareDriveMap();
        entry.activeSpares = emptyPhysicalMap(walk.controller);
        entry.failed = emptyPhysicalMap(walk.controller);
        entry.spareRebuildMode = isEmpty(entry.spares) ? Schema::Array::SPARE_REBUILD_MODE_DEDICATED
                                                       : array->getSpareRebuildMode();
        entry.ioBypass = array->isIOBypassEnabled();
        // If a drive of the old array now belongs to a group, the old array is dropped. Merging it
        // would bring outdated spares and settings into the group built from the controller's
        // records.
        mergeArrayInfo(entry, walk.groups, true);
    }
}

void addVolumes(ArrayWalk& walk, IMHandle handle)
{
    LocalLogicalDriveIterator volumes(handle);
    for (const IMHandle& volume : volumes) {
        const auto group = walk.groupOf.find(volumes.getVolumeNumber(volume));
        // Passes over volumes whose logical drive was not taken. Groups kept from the previous
        // tree are not in the table either, so they get no volumes.
        if (group == walk.groupOf.end()) {
            continue;
        }
        ArrayStringRecord record;
        record.volumeNumber = volumes.getVolumeNumber(volume);
        record.handle = volume;
        record.inUse = volumes.getInUse(volume);
        record.diskUnanswered = volumes.getDiskUnanswered(volume);
        record.diskTimedOut = volumes.getDiskTimedOut(volume);
        record.diskCutShort = volumes.getDiskCutShort(volume);
        record.diskNamedByPlace = volumes.getDiskNamedByPlace(volume);
        record.accessName = Common::string(volumes.getAccessName(volume).c_str());
        group->second->volumes.push_back(record);
    }
}

void publishArrays(ArrayWalk& walk)
{
    std::uint16_t number = 0;
    for (ArrayInfo& group : walk.groups) {
        // Each entry was cleared of its own data drives only. A drive that left one logical drive
        // and now holds data for another shows up only against the full set, which is complete
        // after the walk.
        removeFrom(group.transient, walk.allData);
        walk.parent.PublishDevice(Common::shared_ptr<Core::Device>(
            new Schema::Array(number++, group.logicalDrives, group.data, group.transient, group.spares,
                              group.activeSpares, group.failed, group.volumes, group.spareRebuildMode, group.ioBypass)));
    }
}

}  // namespace

Core::OperationReturn DiscoverArray::visit(Schema::StorageSystem& storageSystem)
{
    // The same object is the parent for publishing and the target of the commands, seen through
    // two of its types.
    ConcreteTOLKDevice& controller = storageSystem;
    return discoverArrays(storageSystem, controller, controller.getHandle());
}

Core::OperationReturn DiscoverArray::visit(Schema::ArrayController& controller)
{
    ConcreteTOLKDevice& tolk = controller;
    return discoverArrays(controller, tolk, tolk.getHandle());
}

// A record that fails or comes back short leaves the controller without arrays and marked, so
// that nothing takes the controller for empty. Whatever status the failed command mapped to
// (a short reply over a Fibre Channel path maps to a buffer underrun), the discovery failed.
Core::OperationReturn DiscoverArray::discoverArrays(Core::Device& parent, TOLKDevice& controller, IMHandle handle)
{
    namespace Status = Interface::MAVEMod::OperationReturn;
    Core::OperationReturn result = walkArrays(parent, controller, handle);
    // Called on success too, with false, so the mark follows the outcome of the latest read.
    markConfigurationUnread(parent, !result.IsSuccess());
    // A communication error keeps its own status; other failures are all given the general one.
    if (!result.IsSuccess() && !result.HasAttributeAndIs(Status::ATTR_NAME_STATUS, Status::ATTR_VALUE_STATUS_COMMUNICATION_ERROR)) {
        result.PublishAttribute(Core::Attribute(Common::string(Status::ATTR_NAME_STATUS), Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
    }
    return result;
}

Core::OperationReturn DiscoverArray::walkArrays(Core::Device& parent, TOLKDevice& controller, IMHandle handle)
{
    Core::OperationReturn result;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!executeWholeRead(identify, controller, result)) {
        return result;
    }
    // The walk refers to the local result, so a failure noted while a logical drive is being taken
    // shows in the check below.
    ArrayWalk walk{parent, controller, result, {}, {}, emptyPhysicalMap(controller)};
    LogicalDriveWalk::walk(controller, replyOf(identify), result,
                           [&walk](std::uint16_t number, LogicalDriveRecords& records) {
                               return takeLogicalDrive(walk, number, records);
                           });
    // Leaving here keeps a partial set of groups from being published as if it were the whole
    // configuration.
    if (!result.IsSuccess()) {
        return result;
    }
    // Runs after the walk so that the groups from current records exist first and win over old
    // arrays on the same drives.
    keepArraysWithoutLogicalDrives(walk);
    addVolumes(walk, handle);
    publishArrays(walk);
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverArray::pFilterImpl() const
{
    return newFilter<DiscoverArrayFilter>();
}

}  // namespace Operations
