#include "operations/transform/FilterIsNotBackupLogicalDevice.h"

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;

// The attribute that types a device of the kind, and its two backup values.
struct BackupTypes {
    const char* deviceType;
    const char* typeAttribute;
    const char* backup;
    const char* orphan;
};

constexpr BackupTypes BACKUP_TYPES[] = {
    {ArrayNames::ATTR_VALUE_TYPE_ARRAY, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP,
     ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
    {LogicalNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
     LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP,
     LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
};

}  // namespace

Core::FilterReturn FilterIsNotBackupLogicalDevice::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device) {
        return result;
    }
    for (const BackupTypes& types : BACKUP_TYPES) {
        if (!device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, types.deviceType)) {
            continue;
        }
        if (device->HasAttributeAndIs(types.typeAttribute, types.backup) || device->HasAttributeAndIs(types.typeAttribute, types.orphan)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        }
    }
    return result;
}

}  // namespace Operations
