#include "cli/arrays/MoveLogicalDriveCommand.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arrays/MoveLogicalDriveMessages.h"
#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/grammar/TextCase.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "schema/OwningController.h"

namespace {

namespace Text = MoveLogicalDriveText;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
using Facade::DeviceQueries::textOf;

constexpr std::int32_t REFUSAL_CODE = 1;
constexpr const char* MOVE_OPERATION = MoveNames::OPERATION_WRITE_MOVE_LOGICAL_DRIVE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

bool refuse(const std::string& message)
{
    CError::reportError(message, "", REFUSAL_CODE);
    return false;
}

// The child of the node whose value under the argument name is the text; empty when none is.
CapabilityPtr childWithValue(const CapabilityPtr& node, const char* argumentName, const std::string& value)
{
    if (!node) {
        return node;
    }
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        if ((*child)->HasAttributeAndIs(argumentName, value.c_str())) {
            return *child;
        }
    }
    return CapabilityPtr();
}

CapabilityPtr firstChild(const CapabilityPtr& node)
{
    if (!node || node->BeginCapability() == node->EndCapability()) {
        return CapabilityPtr();
    }
    return *node->BeginCapability();
}

// The class below a move-type instance (target arrays, or interfaces of a new array).
CapabilityPtr choicesOfMoveType(const CapabilityPtr& root, const char* moveType)
{
    return firstChild(childWithValue(firstChild(root), MoveNames::ATTR_NAME_MOVE_TYPE, moveType));
}

void printOptions(const StorageCLI& session, const std::vector<std::string>& options)
{
    session.m_printer.printLine("");
    session.m_printer.printLine(Text::AVAILABLE_OPTIONS);
    for (const std::string& option : options) {
        session.m_printer.printLine(Text::OPTION_INDENT + option);
    }
    session.m_printer.printLine("");
}

std::string labelOf(const DevicePtr& array)
{
    return textOf(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL);
}

bool hasFailedLogicalDrive(const DevicePtr& array)
{
    const CMFacade::DeviceList drives = CMFacade::getChildDevices(array, LogicalDriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    return std::any_of(drives.begin(), drives.end(), [](const DevicePtr& drive) {
        return drive->HasAttributeAndIs(LogicalDriveNames::ATTR_NAME_STATUS, LogicalDriveNames::ATTR_VALUE_STATUS_FAILED);
    });
}

// Why an existing array that is not offered cannot take the logical drive.
bool refuseTargetArray(const DevicePtr& array)
{
    if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        return refuse(Text::ARRAY_STATUS_NOT_OK);
    }
    if (hasFailedLogicalDrive(array)) {
        return refuse(Text::LOGICAL_DRIVES_NOT_OK);
    }
    return refuse(Text::NOT_ENOUGH_SPACE);
}

// The arguments of a move onto an existing array, or false after the refusal or the listing.
bool chooseExistingArray(const StorageCLI& session, const DevicePtr& target, const CapabilityPtr& choices,
                         const std::string& newArray, std::vector<std::string>& uniqueIds)
{
    const DevicePtr owner = Schema::findOwningController(target);
    const CMFacade::DeviceList arrays = CMFacade::getChildDevices(owner, ArrayNames::ATTR_VALUE_TYPE_ARRAY);
    const CapabilityPtr offered = choicesOfMoveType(choices, MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY);
    if (newArray == Text::QUERY) {
        std::vector<std::string> labels;
        for (const DevicePtr& array : arrays) {
            if (childWithValue(offered, UNIQUE_ID, textOf(array, UNIQUE_ID))) {
                labels.push_back(labelOf(array));
            }
        }
        printOptions(session, labels);
        return false;
    }
    const std::string wanted = Grammar::toUpperAscii(newArray);
    const auto named = std::find_if(arrays.begin(), arrays.end(),
                                    [&wanted](const DevicePtr& array) { return Grammar::toUpperAscii(labelOf(array)) == wanted; });
    if (named == arrays.end()) {
        return refuse(Text::NO_SUCH_ARRAY + wanted);
    }
    if (target->GetParent() == *named) {
        return refuse(Text::SAME_ARRAY);
    }
    if (!childWithValue(offered, UNIQUE_ID, textOf(*named, UNIQUE_ID))) {
        return refuseTargetArray(*named);
    }
    uniqueIds.push_back(textOf(*named, UNIQUE_ID));
    return true;
}

void listInterfaces(const StorageCLI& session, const CapabilityPtr& interfaces)
{
    std::vector<std::string> names;
    if (interfaces) {
        for (auto type = interfaces->BeginCapability(); type != interfaces->EndCapability(); ++type) {
            names.emplace_back(getMappedString((*type)->GetValueFor(Drive::ATTR_NAME_INTERFACE), Common::string()).c_str());
        }
    }
    printOptions(session, names);
}

// The arguments of a move onto new drives, or false after the refusal or the listing: every
// drive offered in the group of the first one's interface, exactly as many as the group asks.
bool chooseNewDrives(const StorageCLI& session, const DevicePtr& target, const CapabilityPtr& choices,
                     const std::string& drives, const std::string& driveType, std::vector<std::string>& uniqueIds)
{
    const CMFacade facade;
    const CapabilityPtr interfaces = choicesOfMoveType(choices, MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY);
    if (driveType == Text::QUERY) {
        listInterfaces(session, interfaces);
        return false;
    }
    std::string message;
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    const DevicePtr owner = Schema::findOwningController(target);
    const std::string normalised = parsePhysicalDriveList(drives);
    if (normalised.empty()) {
        return false;
    }
    const CMFacade::DeviceList named = facade.parseDriveList(owner, message, normalised, "", allUnassigned, wildcardUnassigned);
    if (!message.empty()) {
        return refuse(message);
    }
    if (named.empty()) {
        return refuse(Output::CommandRefusals::EITHER_ARRAY_OR_DRIVES);
    }
    const std::string interfaceValue = textOf(*named.begin(), Drive::ATTR_NAME_INTERFACE);
    if (!driveType.empty() && facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, driveType) != interfaceValue) {
        return refuse(Text::INVALID_DRIVE_TYPE);
    }
    const CapabilityPtr group = firstChild(childWithValue(interfaces, Drive::ATTR_NAME_INTERFACE, interfaceValue));
    for (const DevicePtr& drive : named) {
        if (!childWithValue(group, UNIQUE_ID, textOf(drive, UNIQUE_ID))) {
            return refuse(Text::INVALID_DRIVE + facade.getPhysicalDriveName(drive, 0));
        }
        uniqueIds.push_back(textOf(drive, UNIQUE_ID));
    }
    const std::string required = group ? group->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str() : "";
    if (std::to_string(uniqueIds.size()) != required) {
        return refuse(Text::DRIVE_COUNT_PREFIX + required + Text::DRIVE_COUNT_SUFFIX);
    }
    return true;
}

void setArgument(const OperationPtr& operation, const char* name, const std::string& value)
{
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::Attribute(name, Core::AttributeValue(Common::string(value.c_str())))));
}

void reenumerateController(const DevicePtr& target)
{
    DevicePtr controller = Schema::findOwningController(target);
    if (!controller) {
        return;
    }
    ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    ReenumerateDevice(controller, false, predicate);
}

} // namespace

void moveLogicalDrive(StorageCLI& session, const DevicePtr& target, const std::string& newArray, const std::string& drives,
                      const std::string& driveType, bool forced)
{
    const CMFacade facade;
    if (!facade.isDeviceType(target, LogicalDriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        refuse(Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
        return;
    }
    if (newArray.empty() == drives.empty()) {
        refuse(Output::CommandRefusals::EITHER_ARRAY_OR_DRIVES);
        return;
    }
    if (!target->HasOperation(MOVE_OPERATION)) {
        CError::reportUnsupportedOperation(target, MOVE_OPERATION);
        return;
    }
    const OperationPtr operation = target->GetOperation(MOVE_OPERATION);
    const CapabilityPtr choices = operation->GetCapability(target);
    std::vector<std::string> uniqueIds;
    const bool existingArray = !newArray.empty();
    const bool chosen = existingArray ? chooseExistingArray(session, target, choices, newArray, uniqueIds)
                                      : chooseNewDrives(session, target, choices, drives, driveType, uniqueIds);
    bool failed = !chosen;
    session.m_utils->requireForcedEnvironment(failed, forced, Text::MOVE_QUESTION);
    if (failed) {
        return;
    }
    setArgument(operation, MoveNames::ATTR_NAME_MOVE_TYPE,
                existingArray ? MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY : MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY);
    for (const std::string& uniqueId : uniqueIds) {
        setArgument(operation, UNIQUE_ID, uniqueId);
    }
    const Core::OperationReturn result = target->PerformOperation(operation);
    operation->ClearArguments();
    facade.checkOperationReturn(result);
    reenumerateController(target);
}

void installMoveLogicalDriveCommand() { ShellServices::services().moveLogicalDrive = moveLogicalDrive; }
