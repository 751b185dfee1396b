/*
 * Offers and carries out the return of an erased logical or physical drive to service. The filter
 * runs the tests shared through EraseFilterSteps and adds one of its own, that the erase has
 * completed. Both visits then hand the drive to clearDriveErase, so the request itself is not
 * built here.
 */
#include "operations/maintenance/WriteEnableErasedDrive.h"

#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/maintenance/EraseFilterSteps.h"
#include "operations/maintenance/WriteStopDriveErase.h"

namespace Operations {

namespace {

// Offered once the drive's erase has completed; the first test that refuses gives the reason.
class WriteEnableErasedDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        // The chain stops at the first refusal, so a later test cannot replace the reason already
        // set. The null test must stay in front, because eraseCompleted below dereferences the
        // device. A null device gets the result as constructed, with no reason set here.
        if (!device || !EraseFilterSteps::notRemote(device, result) || !EraseFilterSteps::notInBackupArray(device, result) ||
            !EraseFilterSteps::controllerReady(device, result) || !EraseFilterSteps::hasEraseStatus(device, result)) {
            return result;
        }
        if (!EraseFilterSteps::eraseCompleted(*device)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED);
        }
        return result;
    }
};

}  // namespace

WriteEnableErasedDrive::WriteEnableErasedDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE, newFilter<WriteEnableErasedDriveFilter>)
{
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::LogicalDrive& drive)
{
    return clearDriveErase(drive, drive);
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::PhysicalDrive& drive)
{
    return clearDriveErase(drive, drive);
}

}  // namespace Operations
