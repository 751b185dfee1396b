#include <initializer_list>

#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/SplitMirrorNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/SplitAvailability.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SplitMirrorFilters.h"
#include "operations/mirror/WriteManageSplitMirrorBackup.h"
#include "operations/transform/JoinPairing.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Names = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

bool isOrphan(const Core::Device& array)
{
    return array.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN);
}

bool holdsSavedLogicalDrives(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray != nullptr && schemaArray->getLogicalDriveMap().count() != 0;
}

// The first logical drive that cannot take part: not OK, or neither RAID 0 nor, where the
// controller supports N-way mirroring, RAID 1 or 1+0.
const char* logicalDriveRefusal(const DevicePtr& array)
{
    const DevicePtr controller = findOwningController(array);
    const bool nWaySupported = controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_NWAY_MIRRORING_SUPPORTED,
                                                                                  ControllerNames::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
    for (const DevicePtr& drive : logicalDrivesBelow(array)) {
        if (!drive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK))
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        if (!Join::isRaid0(*drive) && !(nWaySupported && Join::isMirrored(*drive)))
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0;
    }
    return nullptr;
}

// Offered on a primary array whose backup is found and on an orphaned backup; the tests run in
// a fixed order and the first that fails decides.
class WriteJoinArrayFilter : public Core::Filter {
public:
    explicit WriteJoinArrayFilter(const WriteManageSplitMirrorBackup& operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const DevicePtr& array) override
    {
        Core::FilterReturn result;
        FilterControllerStatus controllerStatus;
        FilterIsNotCaching notCaching;
        FilterMirrorBackupAndRollbackSupported rollback;
        for (Core::Filter* filter : std::initializer_list<Core::Filter*>{&controllerStatus, &notCaching, &rollback}) {
            if (!applySharedFilter(*filter, array, result))
                return result;
        }
        Split::testArrayStatus(*array, result);
        if (!result.m_available)
            return result;
        if (!holdsSavedLogicalDrives(*array))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
        if (const char* reason = logicalDriveRefusal(array))
            return result.SetUnavailable(reason);
        if (isOrphan(*array))
            return result;
        if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        if (!m_operation.findMatchingSplitArray(array))
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND);
        return result;
    }

private:
    const WriteManageSplitMirrorBackup& m_operation;
};

CapabilityPtr action(const char* value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, false));
}

}  // namespace

Common::shared_ptr<Core::Filter> WriteManageSplitMirrorBackup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteJoinArrayFilter(*this));
}

Common::shared_ptr<Core::Capability> WriteManageSplitMirrorBackup::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const CapabilityPtr actions(new CapabilityClass(
        Core::AttributeValue(Names::ATTR_NAME_SPLIT_MIRROR_ACTION), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    root->PublishCapability(actions);
    if (isOrphan(*device)) {
        actions->PublishCapability(action(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, false));
        return root;
    }
    if (!findMatchingSplitArray(device))
        return root;
    actions->PublishCapability(action(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR, true));
    actions->PublishCapability(action(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK, false));
    actions->PublishCapability(action(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, false));
    return root;
}

}  // namespace Operations
