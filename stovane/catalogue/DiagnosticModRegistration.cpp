#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "interface/StorageModNames.h"
#include "operations/drive_info/ReadSSDCacheStats.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/LogicalDrive.h"

namespace {

constexpr RegistrationTable DIAGNOSTIC_MOD_ROWS = {
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::ReadSSDCacheStats>},
};

} // namespace

void registerDiagnosticModOperations()
{
    registerRows(DIAGNOSTIC_MOD_ROWS);
}
