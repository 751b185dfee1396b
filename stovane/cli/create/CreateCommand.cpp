#include "cli/create/CreateCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <string>

#include "cli/create/CCreateOp.h"
#include "cli/create/CreateNames.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/ControllerWarnings.h"
#include "cli/target/ShellServices.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"

namespace {

using namespace CreateNames;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CLI_HELPERS::takeParameterValue;

using CLI_HELPERS::FORCED_FLAG;
constexpr const char RAPID[] = "rapid";
constexpr const char* SIZE_WORDS[] = {DEFAULT_VALUE, "max", "min", "maxmbr"};
constexpr const char STRIPESIZE_DEPRECATED[] = "Warning: stripesize is deprecated. Use stripsize instead.\n";
constexpr const char CONTROLLER_OR_ARRAY[] = "The specified target must either be a controller or an array.";
constexpr const char DRIVES_ON_ARRAY_TARGET[] =
    "If you target an array when creating a logical drive, you cannot specify any physical drive parameters. This "
    "is because the logical drive will be created using the physical drives contained in the array.";
constexpr const char CONFIGURATION_WARNING_QUESTION[] =
    "Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) ";
constexpr const char MIXED_SIZES_QUESTION[] =
    "To avoid wasting drive capacity, select physical drives that are the same size for the new array. Continue "
    "(y/n)?";
constexpr const char RAPID_QUESTION[] =
    "The new drive will not be available to the operating system until the parity initialization process "
    "completes.  The array's physical drives will be overwritten as part of the parity initialization process. "
    "Any existing data will be lost.\n\nContinue(Y/N)?";
constexpr std::int32_t CREATE_ERROR_CODE = 1;

// The values of one create command, each with the text it has when not given.
struct CreateValues {
    std::string raid;
    std::string parityGroups;
    std::string parityInitMethod;
    std::string stripSize;
    std::string sectors;
    std::string size;
    std::string arrayAccelerator;
    std::string drives;
    std::string driveType;
    bool forced = false;
};

// Of two spellings, the first given wins; the other stays in the list for the leftover check.
CreateValues takeValues(StorageUTILS& utils)
{
    CLI_HELPERS::ParameterList& parameters = utils.m_parameters;
    CreateValues values;
    values.raid = takeParameterValue(parameters, "raid", DEFAULT_VALUE);
    values.parityGroups = takeParameterValue(parameters, "numberparitygroups", DEFAULT_VALUE);
    values.parityInitMethod = takeParameterValue(parameters, "parityinitializationmethod", DEFAULT_VALUE);
    values.stripSize = takeParameterValue(parameters, "stripesize", "");
    values.forced = CLI_HELPERS::listContains(parameters, FORCED_FLAG);
    if (values.stripSize.empty()) {
        values.stripSize = takeParameterValue(parameters, "stripsize", DEFAULT_VALUE);
    } else if (values.stripSize != DEFAULT_VALUE) {
        utils.m_printer.printPadded(STRIPESIZE_DEPRECATED, 0);
    }
    values.sectors = takeParameterValue(parameters, "sectors", DEFAULT_VALUE);
    values.size = takeParameterValue(parameters, "size", DEFAULT_VALUE);
    values.arrayAccelerator = takeParameterValue(parameters, "arrayaccelerator", "");
    if (values.arrayAccelerator.empty()) {
        values.arrayAccelerator = takeParameterValue(parameters, "caching", "");
    }
    if (values.arrayAccelerator.empty()) {
        values.arrayAccelerator = takeParameterValue(parameters, "arrayaccelerator", DEFAULT_VALUE);
    }
    values.drives = parsePhysicalDriveList(takeParameterValue(parameters, "drives", ""));
    values.driveType = takeParameterValue(parameters, "drivetype", "");
    return values;
}

bool isSizeOfRightForm(const std::string& size)
{
    if (size == QUERY || std::all_of(size.begin(), size.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return true;
    }
    return std::find(std::begin(SIZE_WORDS), std::end(SIZE_WORDS), size) != std::end(SIZE_WORDS);
}

// The checks before anything is asked; each refusal is reported here.
bool checkValues(StorageUTILS& utils, const CreateValues& values, const DevicePtr& target)
{
    bool failed = false;
    utils.reportSyntaxErrorOnce(failed);
    if (failed) {
        return false;
    }
    const bool controller = utils.m_facade.isDeviceType(target, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const bool array = utils.m_facade.isDeviceType(target, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    if (!controller && !array) {
        CError::reportError(CONTROLLER_OR_ARRAY, "", CREATE_ERROR_CODE);
        return false;
    }
    if (!isSizeOfRightForm(values.size)) {
        CError::reportError("Syntax error at \"" + values.size + "\", expecting numeric characters (implied size is MB).",
                            "", CREATE_ERROR_CODE);
        return false;
    }
    if (array && (!values.drives.empty() || !values.driveType.empty())) {
        CError::reportError(DRIVES_ON_ARRAY_TARGET, "", CREATE_ERROR_CODE);
        return false;
    }
    return true;
}

// The consent points; without "forced" each one that applies refuses the command.
bool consented(StorageUTILS& utils, const CreateValues& values, const DevicePtr& target)
{
    bool failed = false;
    if (CLI_HELPERS::warnControllerConfiguration(target)) {
        utils.requireForcedEnvironment(failed, values.forced, CONFIGURATION_WARNING_QUESTION);
    }
    if (!failed && !values.forced && !values.drives.empty()) {
        const DevicePtr controller = CMFacade().getController(target);
        if (utils.hasMixedDriveSizes(controller, values.drives)) {
            utils.requireForcedEnvironment(failed, values.forced, MIXED_SIZES_QUESTION);
        }
    }
    if (!failed && values.parityInitMethod == RAPID) {
        utils.requireForcedEnvironment(failed, values.forced, RAPID_QUESTION);
    }
    return !failed;
}

// A new array and logical drive leave the tree as it was read until their controller is
// enumerated again; the operating system's disks changed with them, so bus rescans are allowed.
void reenumerateController(const DevicePtr& target)
{
    ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    DevicePtr controller = FindTopLevelControllers(target);
    ReenumerateDevice(controller, false, predicate);
}

} // namespace

void createLogicalDrive(StorageUTILS& utils)
{
    const CreateValues values = takeValues(utils);
    if (CError::m_nErrorCode != 0 || utils.m_targetDevices.empty()) {
        return;
    }
    const TargetEntry target = utils.m_targetDevices.front();
    if (!checkValues(utils, values, target.device) || !consented(utils, values, target.device)) {
        return;
    }
    CCreateOp creation(values.raid, values.parityGroups, values.stripSize, values.sectors, values.size,
                       values.arrayAccelerator, values.drives, "", values.driveType, values.parityInitMethod,
                       &std::cout);
    creation(target);
    reenumerateController(target.device);
}

void installCreateCommand() { ShellServices::services().validateCreateParameters = createLogicalDrive; }
