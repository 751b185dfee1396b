/*
 * Decides whether a mirrored array can be split into a backup and describes the drives offered for
 * it. The filter works in stages: the shared filters, the array's status, the room and mirror
 * levels, then the drive description, and it returns at the first stage that leaves the result
 * unavailable. The capability comes from the same description as the last stage, so both judge the
 * mirror pairs alike. The status, room and level tests sit in the Split namespace so that other
 * split operations can call them.
 */
#include <initializer_list>

#include "common/NumberParsing.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/MirroredDriveCapability.h"
#include "operations/config_maintenance/SplitAvailability.h"
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SplitMirrorFilters.h"
#include "schema/OwningController.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// The controller's logical-drive limit; 0 without a command interface.
unsigned logicalDriveLimit(const Common::shared_ptr<Core::Device>& controller)
{
    // The cast of a null controller gives null too, so a missing controller also yields a limit of
    // 0.
    auto* channel = dynamic_cast<TOLKDevice*>(controller.get());
    return channel != nullptr ? channel->getMaxLogicalDrives() : 0;
}

// A controller that does not tell its count counts as full.
unsigned logicalDriveCount(const Core::Device& controller, unsigned limit)
{
    // One more than the limit fails the room test whatever the array holds: with a limit of 64 the
    // count is 65, and 0 + 65 > 64 already.
    if (!controller.HasAttribute(Interface::StorageMod::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT))
        return limit + 1;
    unsigned count = 0;
    Common::parseNumber(count, controller.GetValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT));
    return count;
}

bool isOneOf(const Core::Device& device, const char* name, std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        if (device.HasAttributeAndIs(name, value))
            return true;
    }
    return false;
}

// Steps 1 to 4: the shared filters, each taken over whole.
Core::FilterReturn sharedFilters(const Common::shared_ptr<Core::Device>& array)
{
    FilterIsDataLogicalDevice dataDevice;
    FilterIsNotCaching notCaching;
    FilterControllerStatus controllerStatus;
    FilterMirrorBackupAndRollbackSupported rollback;
    Core::FilterReturn result;
    // The list holds pointers to the local filters, in the order they run; the first one for which
    // applySharedFilter returns false ends the loop, and the result it left is returned.
    for (Core::Filter* filter : std::initializer_list<Core::Filter*>{&dataDevice, &notCaching, &controllerStatus, &rollback}) {
        if (!applySharedFilter(*filter, array, result))
            break;
    }
    return result;
}

// Every logical drive healthy and of one mirroring kind, two-way or three-way.
void testMirrorLevels(const DeviceList& logicalDrives, Core::FilterReturn& result)
{
    bool twoWay = false;
    bool threeWay = false;
    for (const Common::shared_ptr<Core::Device>& drive : logicalDrives) {
        if (!drive->HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK);
            return;
        }
        // A drive that publishes no RAID level is passed over: it neither counts towards a
        // mirroring kind nor makes the array unavailable.
        if (!drive->HasAttribute(Drive::ATTR_NAME_RAID))
            continue;
        // Both flags carry over from drive to drive, so a mix shows on the drive that brings in
        // the second kind. RAID 1 followed by RAID 10 sets only twoWay and passes; RAID 1 followed
        // by RAID 10 ADM sets both and is refused.
        twoWay = twoWay || isOneOf(*drive, Drive::ATTR_NAME_RAID, {Drive::ATTR_VALUE_RAID_1, Drive::ATTR_VALUE_RAID_10});
        threeWay = threeWay || isOneOf(*drive, Drive::ATTR_NAME_RAID, {Drive::ATTR_VALUE_RAID_1ADM, Drive::ATTR_VALUE_RAID_10ADM});
        if (!isOneOf(*drive, Drive::ATTR_NAME_RAID,
                     {Drive::ATTR_VALUE_RAID_1, Drive::ATTR_VALUE_RAID_10, Drive::ATTR_VALUE_RAID_1ADM, Drive::ATTR_VALUE_RAID_10ADM})) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10);
            return;
        }
        if (twoWay && threeWay) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS);
            return;
        }
    }
}

} // namespace

namespace Split {

void testArrayStatus(const Core::Device& array, Core::FilterReturn& result)
{
    // A missing status attribute fails this test as well, since neither accepted value matches.
    if (!isOneOf(array, ArrayNames::ATTR_NAME_STATUS, {ArrayNames::ATTR_VALUE_STATUS_OK, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL}))
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE))
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
}

// The room and saved tests both run, so an unsaved array on a full controller ends with the later
// reason, not saved. The mirror levels are looked at only while the result is still available.
void testRoomAndLevels(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result)
{
    const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(array);
    const unsigned limit = logicalDriveLimit(controller);
    // Without a controller the limit is 0 and the count 1, which fails the room test below.
    const unsigned count = controller ? logicalDriveCount(*controller, limit) : limit + 1;
    const DeviceList logicalDrives = findAllOfType(array, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    const auto n = static_cast<unsigned>(logicalDrives.size());
    // Exactly reaching the limit is allowed. With a limit of 64 and two logical drives in the
    // array, 62 configured drives give 64 and pass, while 63 give 65 and are refused.
    if (n + count > limit)
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    if (n == 0)
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
    if (result.m_available)
        testMirrorLevels(logicalDrives, result);
}

} // namespace Split

// Each stage returns early, so the reason reported is that of the first stage that fails. The
// order also matters to the last stage, which picks its reading of the pair data from the first
// logical drive and so relies on mixed mirroring kinds having been refused before it.
class WriteCreateSplitMirrorBackupFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& array) override
    {
        Core::FilterReturn result = sharedFilters(array);
        if (!result.m_available)
            return result;
        Split::testArrayStatus(*array, result);
        if (!result.m_available)
            return result;
        Split::testRoomAndLevels(array, result);
        if (!result.m_available)
            return result;
        // Builds the whole capability, including the pair-information reads of the logical drives,
        // and keeps only the reason it may carry. An attribute with that name is the sign that no
        // drives could be described.
        const Common::shared_ptr<Core::Capability> capability = WriteCreateSplitMirrorBackup::describeSelectableDrives(array);
        if (capability->HasAttribute(ATTR_NAME_UNAVAILABLE_REASON))
            result.SetUnavailable(capability->GetValueFor(ATTR_NAME_UNAVAILABLE_REASON).c_str());
        return result;
    }
};

Common::shared_ptr<Core::Filter> WriteCreateSplitMirrorBackup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteCreateSplitMirrorBackupFilter);
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return describeSelectableDrives(device);
}

// Returns a capability in every case: either it holds the drive classes, or it holds the
// unavailable reason and no classes. Callers tell the two apart by that attribute.
Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::describeSelectableDrives(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> capability(new Core::Capability);
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const DeviceList logicalDrives = findAllOfType(device, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    bool described = false;
    if (array != nullptr && !logicalDrives.empty() && array->getDataDriveMap().getByteCount() != 0) {
        const PhysicalDriveMap dataDrives = array->getDataDriveMap();
        const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(device);
        // The first logical drive decides for the whole array how the pair entries are read: as
        // mirror group numbers for the ADM levels, as partner drive numbers otherwise.
        const bool threeWay = isOneOf(**logicalDrives.begin(), Drive::ATTR_NAME_RAID, {Drive::ATTR_VALUE_RAID_1ADM, Drive::ATTR_VALUE_RAID_10ADM});
        described = threeWay ? publishMirroredDrivesCapability(dataDrives, logicalDrives, controller, *capability)
                             : publishMirroredDriveCapability(dataDrives, logicalDrives, controller, *capability);
    }
    // One reason covers every way to fail: a device that is not an array, no logical drives, an
    // empty data drive map, a failed read or pairs that differ between logical drives.
    if (!described)
        capability->PublishAttribute(Core::Attribute(ATTR_NAME_UNAVAILABLE_REASON,
                                                     Core::AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH)));
    return capability;
}

} // namespace Operations
