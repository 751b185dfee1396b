/*
 * Works out the role of the physical drives of a controller from bit maps indexed by drive number,
 * and builds a drive object for those that belong under the visited parent. The three visits lead
 * to discoverDrives, which reads the identify reply first because the cage map, the logical drive
 * walk and the present-drive map are all built with it. Roles gather in one RoleMaps, from arrays
 * in the device tree and from logical drive records, and what remains of the present drives
 * becomes unassigned. Drives are handed over last, so a failed identify or logical drive walk
 * publishes none.
 */
#include "operations/discovery/DiscoverPhysicalDrive.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "operations/discovery/CageMap.h"
#include "operations/discovery/DriveHandles.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/discovery/LogicalDriveWalk.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/CommandRecord.h"
#include "schema/Array.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"
#include "schema/PhysicalDrive.h"
#include "transport/iterators/DriveIterators.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
using namespace DriveMaps;

// The maps may overlap while they are being filled; discoverDrives subtracts some from others, and
// buildDrive settles what overlap is left by the order of its tests.
struct RoleMaps {
    PhysicalDriveMap data;
    PhysicalDriveMap transient;
    PhysicalDriveMap spares;
    PhysicalDriveMap activeSpares;
    PhysicalDriveMap unassigned;
};

RoleMaps emptyRoleMaps(TOLKDevice& controller)
{
    return RoleMaps{emptyPhysicalMap(controller), emptyPhysicalMap(controller), emptyPhysicalMap(controller),
                    emptyPhysicalMap(controller), emptyPhysicalMap(controller)};
}

// Data and spares of the arrays that have no logical drive: only the tree knows them.
void addArraysWithoutLogicalDrives(RoleMaps& roles, const Common::shared_ptr<Core::Device>& owner)
{
    for (const Common::shared_ptr<Core::Device>& device :
         findAllOfType(owner, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        // Arrays with logical drives are skipped because readDriveRoleMaps gets their drives from
        // the controller. An array marked for deletion adds nothing, so its drives can still end
        // up unassigned.
        if (array != nullptr && isEmpty(array->getLogicalDriveMap()) && !array->isMarkedForDeletion()) {
            orInto(roles.data, array->getDataDriveMap());
            orInto(roles.spares, array->getSpareDriveMap());
        }
    }
}

// Merges the maps of each configured logical drive into the roles. Data and spare drives come from
// the configuration record, active spares from the status record. The merge is an OR, so a spare
// shared by two logical drives is simply set twice.
void readDriveRoleMaps(TOLKDevice& controller, const ReplyView& identify, RoleMaps& roles, Core::OperationReturn& result)
{
    LogicalDriveWalk::walk(controller, identify, result, [&](std::uint16_t number, LogicalDriveRecords& records) {
        if (!LogicalDriveWalk::isConfigured(records)) {
            return false;
        }
        orInto(roles.data, readMap<DataDrives>(controller, records.configuration));
        orInto(roles.spares, readMap<SpareDrives>(controller, records.configuration));
        orInto(roles.activeSpares, readMap<ActiveSpareDrives>(controller, records.status));
        orInto(roles.transient, LogicalDriveWalk::originalDataDrives(controller, number, records, result));
        return true;
    });
}

// Decides which parent gets the drive, so that one number is not published under both a cage and
// its controller. A cage takes the numbers set in its map, a controller or storage system those
// not set. With drives 0 to 3 in the map, a controller takes drive 4 and leaves 2 alone. Any other
// kind of parent takes none.
bool belongsHere(const Core::Device& parent, const DriveMap& cages, std::uint16_t number)
{
    if (hasType(parent, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)) {
        return cages.isDriveSet(number);
    }
    const bool controllerLevel = hasType(parent, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
                                 hasType(parent, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    return controllerLevel && !cages.isDriveSet(number);
}

// The order of the tests is the precedence of the roles: data or transient, then spare, then
// unassigned. A number set in both the data and the spare map is therefore built as a data drive
// and gets no active-spare attribute.
Schema::PhysicalDrive* buildDrive(const RoleMaps& roles, IMHandle handle, std::uint16_t number)
{
    if (roles.data.isDriveSet(number) || roles.transient.isDriveSet(number)) {
        auto* drive = new Schema::PhysicalDrive(handle, number, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
        // Reached without the data bit only through the transient map, so the mark goes on drives
        // that held data originally but are not data drives now.
        if (!roles.data.isDriveSet(number)) {
            publishPrivate(*drive, Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE,
                           Common::Any(static_cast<const char*>(Drive::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE)));
        }
        return drive;
    }
    if (roles.spares.isDriveSet(number)) {
        auto* drive = new Schema::PhysicalDrive(handle, number, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
        publishText(*drive, Drive::ATTR_NAME_IS_ACTIVE_SPARE,
                    Common::string(roles.activeSpares.isDriveSet(number) ? Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE
                                                                         : Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE));
        return drive;
    }
    return new Schema::PhysicalDrive(handle, number, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
}

}  // namespace

Core::FilterReturn LocalControllerOnlyFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    // The type is tested first, so locality is asked of array controllers only and other devices
    // pass with the default result.
    if (hasType(*device, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !isLocalController(*device)) {
        return notApplicable();
    }
    return Core::FilterReturn();
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& controller)
{
    return discoverDrives(controller, static_cast<ConcreteTOLKDevice&>(controller));
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& cage)
{
    // The cage is both the parent of the drives and the device the commands go to.
    return discoverDrives(cage, cage);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::StorageSystem& storageSystem)
{
    return discoverDrives(storageSystem, static_cast<ConcreteTOLKDevice&>(storageSystem));
}

Core::OperationReturn DiscoverPhysicalDrive::discoverDrives(Core::Device& parent, TOLKDevice& controller)
{
    Core::OperationReturn result;
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    if (!executeWholeRead(identifyCommand, controller, result)) {
        return result;
    }
    const ReplyView identify = replyOf(identifyCommand);
    const bool sas = isSASIdentify(identify);
    const PhysicalDriveMap cages = buildCageMap(parent, controller, identify);
    RoleMaps roles = emptyRoleMaps(controller);
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    addArraysWithoutLogicalDrives(roles, owner);
    readDriveRoleMaps(controller, identify, roles, result);
    // Stops here because incomplete role maps would let data drives and spares fall through to
    // unassigned.
    if (!result.IsSuccess()) {
        return result;
    }
    // Unassigned is what is left of the present drives. Present 0 to 4, with 4 not a disk, 0 and 1
    // data and 2 a spare, leaves only 3. Transient drives may stay in this map, since buildDrive
    // tests transient first.
    roles.unassigned = readMap<PresentDrives>(controller, identifyCommand);
    removeFrom(roles.unassigned, readMap<NonDiskDevices>(controller, identifyCommand));
    removeFrom(roles.unassigned, roles.data);
    removeFrom(roles.unassigned, roles.spares);
    removeFrom(roles.transient, roles.data);
    const auto* ownerController = dynamic_cast<const ConcreteTOLKDevice*>(owner.get());
    // The owner may be null or of another type; the iterator then gets handle 0.
    PhysicalDriveIterator drives(ownerController != nullptr ? ownerController->getHandle() : 0);
    const std::map<std::uint32_t, IMHandle> byIndex = handlesByIndex(drives);
    // The counter is wider than the 16-bit drive number, so that a limit of 65536 would still end
    // the loop instead of wrapping to 0.
    for (std::uint32_t number = 0; number < roles.data.getMaxDrives(); ++number) {
        const auto drive = static_cast<std::uint16_t>(number);
        const bool candidate = roles.data.isDriveSet(drive) || roles.transient.isDriveSet(drive) ||
                               roles.spares.isDriveSet(drive) || roles.unassigned.isDriveSet(drive);
        if (candidate && belongsHere(parent, cages, drive)) {
            // Handles are keyed by drive index, not by drive number, hence the conversion, which
            // depends on whether the controller is SAS.
            handChild(parent, buildDrive(roles, handleOf(byIndex, driveIndex(drive, sas)), drive));
        }
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverPhysicalDrive::pFilterImpl() const
{
    return newFilter<LocalControllerOnlyFilter>();
}

}  // namespace Operations
