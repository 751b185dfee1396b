/*
 * Starts an erase, stops one, and puts erased drives back into use. Each handler loops over its
 * own copy of the target handles and reports a device that lacks the operation before moving on to
 * the next. The erase first gathers the consents that the kind of device calls for, then judges
 * the deleteaftererase value, and only then runs the operation with the pattern. Refusals are
 * carried by the run's failed flag, which stays set for the devices that follow.
 */
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/ControllerWarnings.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Maintenance = Interface::ConfigMod::LogicalDrive;

constexpr const char* ERASE_OPERATION = Maintenance::OPERATION_WRITE_ERASE_DRIVE;
constexpr const char* STOP_ERASE_OPERATION = Maintenance::OPERATION_WRITE_STOP_DRIVE_ERASE;
constexpr const char* ENABLE_ERASED_OPERATION = Maintenance::OPERATION_WRITE_ENABLE_ERASED_DRIVE;

constexpr const char ERASE_PARAMETER[] = "erase";
constexpr const char PATTERN_PARAMETER[] = "erasepattern";
constexpr const char DELETE_PARAMETER[] = "deleteaftererase";
constexpr const char DEFAULT_PATTERN[] = "default";

constexpr const char LOGICAL_DRIVE_WARNING[] =
    "Erasing the logical drive loses all of its contents, and the logical drive will be deleted.";
constexpr const char DATA_LOSS_WARNING[] =
    "The physical drive is part of one or more logical drives; depending on their redundancy settings data may be "
    "lost.";
constexpr const char UNSUPPORTED_MEMBER_WARNING[] =
    "The physical drive is part of a logical drive that the current configuration does not support; configuration "
    "changes to the controller will lose all data on it.";
constexpr const char CONTROLLER_WARNING[] = "Data already on the logical drives may not be valid or recoverable.";
constexpr const char DELETE_NO_LONGER_OPTIONAL[] =
    "The \"deleteaftererase=no\" option is no longer supported. The logical drive is always deleted after the erase "
    "operation is completed.";
constexpr const char DELETE_INVALID[] = "\"deleteaftererase\"- Invalid parameters.";
constexpr const char DELETE_OPTIONS[] = "Available options are:\n   yes\n   no";

// A drive counts as holding data unless its type is unassigned or spare. A spare that has become
// active is not caught here; confirmErase tests for that separately.
bool holdsData(const DevicePtr& drive)
{
    return !Facade::DeviceQueries::hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE,
                                    Common::string(Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) &&
           !Facade::DeviceQueries::hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE,
                                    Common::string(Drive::ATTR_VALUE_DRIVE_TYPE_SPARE));
}

// The consents the erase of one device needs by its kind; false when one was refused.
bool confirmErase(ModifyRun& run, const DevicePtr& device)
{
    if (Facade::DeviceQueries::isOfType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        return confirmStep(run, LOGICAL_DRIVE_WARNING);
    }
    // Other kinds of device need no consent at this point. Array controllers get their own
    // question in confirmControllerConfiguration.
    if (!Facade::DeviceQueries::isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        return true;
    }
    // An active spare may still have the spare type, for which holdsData answers false. This
    // second test makes sure the data loss question is asked for it too.
    const bool activeSpare = Facade::DeviceQueries::hasValue(device, Drive::ATTR_NAME_IS_ACTIVE_SPARE,
                                                     Common::string(Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE));
    if (!holdsData(device) && !activeSpare) {
        return true;
    }
    bool confirmed = confirmStep(run, DATA_LOSS_WARNING);
    if (Facade::DeviceQueries::hasValue(device, Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER,
                                Common::string(Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE))) {
        // confirmStep stands on the left of the && so that the second question is put even when
        // the first was refused. With a refusal and then a consent, true && false still gives
        // false.
        confirmed = confirmStep(run, UNSUPPORTED_MEMBER_WARNING) && confirmed;
    }
    return confirmed;
}

// The answer is not returned: a refusal shows only in the failed flag, which confirmStep sets and
// handleErase reads afterwards.
void confirmControllerConfiguration(ModifyRun& run, const DevicePtr& device)
{
    if (Facade::DeviceQueries::isOfType(device, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        CLI_HELPERS::warnControllerConfiguration(device)) {
        confirmStep(run, CONTROLLER_WARNING);
    }
}

// The deleteaftererase value: empty and "yes" go on, "no" is noted and goes on; anything
// else is refused with the choices, and sets the failed flag.
bool acceptDeleteAfterErase(ModifyRun& run, const std::string& value)
{
    if (value.empty() || value == "yes") {
        return true;
    }
    if (value == "no") {
        run.utils.m_printer.printLine(DELETE_NO_LONGER_OPTIONAL);
        return true;
    }
    CError::reportError(DELETE_INVALID, "", MODIFY_ERROR_CODE);
    run.utils.m_printer.printLine(DELETE_OPTIONS);
    run.failed = true;
    return false;
}

} // namespace

// Takes its parameters off the list before the syntax check, so that they are not mistaken for
// unknown ones. A missing erasepattern becomes "default", and a missing deleteaftererase becomes
// an empty string, which is accepted.
void handleErase(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    CLI_HELPERS::listContains(utils.m_parameters, ERASE_PARAMETER);
    const std::string pattern = CLI_HELPERS::takeParameterValue(utils.m_parameters, PATTERN_PARAMETER, DEFAULT_PATTERN);
    const std::string deleteAfterErase = CLI_HELPERS::takeParameterValue(utils.m_parameters, DELETE_PARAMETER, "");
    if (utils.reportSyntaxError()) {
        return;
    }
    // The loop needs the copied handles, because performOnDevices replaces the run's target list
    // for a while in each pass.
    for (const DevicePtr& device : targetDevices(run)) {
        if (!device->HasOperation(Common::string(ERASE_OPERATION))) {
            CError::reportUnsupportedOperation(device, ERASE_OPERATION);
            continue;
        }
        // The result can be dropped because each refusal has also set the failed flag, which is
        // tested after both consent steps.
        confirmErase(run, device);
        confirmControllerConfiguration(run, device);
        // The failed flag is tested first, so a bad deleteaftererase value is reported once: the
        // report sets the flag, and later devices stop at the left side. With "no" the flag stays
        // clear, and the notice is printed again for each device that gets this far.
        if (run.failed || !acceptDeleteAfterErase(run, deleteAfterErase)) {
            continue;
        }
        // Only the pattern goes with the operation; the deleteaftererase value has done its work
        // by now. The list holds this one device, so the consents just given are not stretched to
        // other targets.
        performOnDevices(run, {device}, ERASE_OPERATION,
                         {{Interface::StorageMod::LogicalDrive::ATTR_NAME_ERASE_PATTERN, pattern}});
    }
}

// Asks for no consent and does not look at the failed flag; a device without the operation is
// reported and the rest still get theirs.
void handleStopErase(ModifyRun& run)
{
    for (const DevicePtr& device : targetDevices(run)) {
        if (!device->HasOperation(Common::string(STOP_ERASE_OPERATION))) {
            CError::reportUnsupportedOperation(device, STOP_ERASE_OPERATION);
            continue;
        }
        performWithoutArguments(run, device, STOP_ERASE_OPERATION);
    }
}

void handleEnableErasedDrive(ModifyRun& run)
{
    for (const DevicePtr& device : targetDevices(run)) {
        // The check works on the run's flag, not on the device of this pass. Once the flag is set,
        // here or by an earlier step, this device and those after it are skipped.
        run.utils.requireTargetType(run.failed, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Output::CommandRefusals::NOT_A_PHYSICAL_DRIVE);
        if (run.failed) {
            continue;
        }
        if (!device->HasOperation(Common::string(ENABLE_ERASED_OPERATION))) {
            CError::reportUnsupportedOperation(device, ENABLE_ERASED_OPERATION);
            continue;
        }
        // Only physical drives are put back into use; other devices of the list are passed over.
        if (Facade::DeviceQueries::isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            performWithoutArguments(run, device, ENABLE_ERASED_OPERATION);
        }
    }
}

} // namespace Modify
