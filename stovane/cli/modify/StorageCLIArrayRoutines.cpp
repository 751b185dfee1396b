#include "cli/CMFacade.h"
#include "cli/CommandRefusals.h"
#include "cli/ErrorReporter.h"
#include "cli/ShellServices.h"
#include "cli/StorageCLI.h"
#include "cli/StorageUTILS.h"
#include "cli/modify/ModifyArrayMessages.h"
#include "cli/modify/ModifyArrayRoutines.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr std::int32_t REFUSAL_CODE = 1;

DevicePtr firstTarget(const StorageCLI& session)
{
    const TargetList& targets = session.m_utils->m_targetDevices;
    return targets.empty() ? DevicePtr() : targets.front().device;
}

// The answer of a routine that is not there: the routine's own kind test, then the target
// as a device without the routine's operation.
void refuseMissingRoutine(const DevicePtr& target, bool kindAccepted, const char* kindMessage,
                          const char* operationName)
{
    if (!kindAccepted) {
        CError::reportError(kindMessage, "", REFUSAL_CODE);
        return;
    }
    CError::reportUnsupportedOperation(target, operationName);
}

bool isArrayOrLogicalDrive(const DevicePtr& device)
{
    const CMFacade facade;
    return facade.isDeviceType(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) ||
           facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

void refuseMissingSpareRoutine(const StorageCLI& session)
{
    const DevicePtr target = firstTarget(session);
    refuseMissingRoutine(target, isArrayOrLogicalDrive(target), CommandRefusals::NOT_AN_ARRAY_OR_LOGICAL_DRIVE,
                         Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE);
}

} // namespace

void StorageCLI::moveLogicalDrive(const DevicePtr& target, const std::string& newArray, const std::string& drives,
                                  const std::string& driveType, bool forced)
{
    const auto routine = ShellServices::services().moveLogicalDrive;
    if (routine != nullptr) {
        routine(*this, target, newArray, drives, driveType, forced);
        return;
    }
    const bool logicalDrive =
        CMFacade().isDeviceType(target, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    refuseMissingRoutine(target, logicalDrive, CommandRefusals::NOT_A_LOGICAL_DRIVE,
                         Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE);
}

void StorageCLI::addSpares(bool fromModify, bool forced)
{
    const auto routine = ShellServices::services().addSpares;
    if (routine != nullptr) {
        routine(*this, fromModify, forced);
        return;
    }
    refuseMissingSpareRoutine(*this);
}

void StorageCLI::modifyArrayDrives(bool flag, bool forced)
{
    const auto routine = ShellServices::services().modifyArrayDrives;
    if (routine != nullptr) {
        routine(*this, flag, forced);
        return;
    }
    const DevicePtr target = firstTarget(*this);
    const bool array = CMFacade().isDeviceType(target, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    refuseMissingRoutine(target, array, CommandRefusals::NOT_AN_ARRAY,
                         Interface::ConfigMod::Array::OPERATION_WRITE_MOVE_ARRAY);
}

namespace Modify {

void removeSpares(StorageCLI& session, bool fromModify, bool forced)
{
    if (ShellServices::services().remove != nullptr) {
        session.remove(fromModify, forced);
        return;
    }
    refuseMissingSpareRoutine(session);
}

} // namespace Modify
