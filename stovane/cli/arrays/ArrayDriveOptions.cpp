#include <set>
#include <string>
#include <vector>

#include "cli/arrays/ArrayCommands.h"
#include "cli/arrays/ArrayDriveRun.h"
#include "cli/facade/CMFacade.h"
#include "cli/session/StorageCLI.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace Capability = Interface::MAVEMod::Capability;
namespace ConfigArray = Interface::ConfigMod::Array;
namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

DevicePtr driveWithId(const DeviceVector& drives, const std::string& id)
{
    for (const DevicePtr& drive : drives) {
        if (textOf(drive, UNIQUE_ID) == id) {
            return drive;
        }
    }
    return DevicePtr();
}

void addCandidate(ArrayDriveRun& run, const DevicePtr& drive, bool first)
{
    run.optionText += std::string("\n") + Text::OPTION_INDENT + CMFacade().getDeviceName(drive, 0);
    run.candidateList += (first ? "" : ",") + driveLocation(drive);
}

std::vector<CapabilityPtr> childrenOf(const CapabilityPtr& capability)
{
    std::vector<CapabilityPtr> children;
    if (!capability) {
        return children;
    }
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child) {
        children.push_back(*child);
    }
    return children;
}

void printOfferedDriveTypes(ArrayDriveRun& run, const std::vector<std::string>& options)
{
    run.session.m_printer.printLine(Text::AVAILABLE_OPTIONS, 0);
    for (const std::string& option : options) {
        const std::string keyword = driveTypeKeyword(option);
        if (!keyword.empty()) {
            run.session.m_printer.printLine(Text::OPTION_INDENT + keyword, 0);
        }
    }
}

// The drive types present on the target's controller, in the byte order of their interface
// values.
void printControllerDriveTypes(ArrayDriveRun& run)
{
    std::set<std::string> interfaces;
    for (const DevicePtr& drive : physicalDrivesBelow(CMFacade().getController(run.target))) {
        if (drive->HasAttribute(Drive::ATTR_NAME_INTERFACE)) {
            interfaces.insert(textOf(drive, Drive::ATTR_NAME_INTERFACE));
        }
    }
    std::string text = std::string("\n") + Text::AVAILABLE_OPTIONS;
    if (interfaces.empty()) {
        text += std::string("\n") + Text::OPTION_INDENT + Text::NO_OPTIONS;
    }
    for (const std::string& value : interfaces) {
        text += std::string("\n") + Text::OPTION_INDENT + driveTypeKeyword(value);
    }
    run.session.m_printer.printLine(text + "\n", 0);
}

bool matchesDriveType(const CapabilityPtr& interfaceEntry, const std::string& key)
{
    if (key == Capability::ATTR_NAME_DEFAULT_VALUE) {
        return true;
    }
    return textOf(interfaceEntry, Drive::ATTR_NAME_INTERFACE) ==
           CMFacade().mapParameterValue(Drive::ATTR_NAME_INTERFACE, key);
}

void readInterfaceEntry(const CapabilityPtr& interfaceEntry, const std::string& key, std::vector<std::string>& options,
                        std::uint32_t& count)
{
    if (!interfaceEntry->HasAttribute(Drive::ATTR_NAME_INTERFACE)) {
        return;
    }
    options.push_back(textOf(interfaceEntry, Drive::ATTR_NAME_INTERFACE));
    if (!matchesDriveType(interfaceEntry, key)) {
        return;
    }
    for (const CapabilityPtr& countEntry : childrenOf(interfaceEntry)) {
        if (countEntry->HasAttribute(Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM)) {
            count = Common::toNumber<std::uint32_t>(
                Common::string(textOf(countEntry, Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str()));
        }
        for (const CapabilityPtr& driveEntry : childrenOf(countEntry)) {
            if (driveEntry->HasAttribute(UNIQUE_ID)) {
                options.push_back(textOf(driveEntry, UNIQUE_ID));
            }
        }
    }
}

} // namespace

bool getReplaceArrayOptions(const DevicePtr& array, const std::string& driveTypeKey, std::vector<std::string>& options,
                            std::uint32_t& count)
{
    count = std::numeric_limits<std::uint32_t>::max();
    if (!array->HasOperation(ConfigArray::OPERATION_WRITE_REPLACE_ARRAY)) {
        return false;
    }
    const OperationPtr operation = array->GetOperation(ConfigArray::OPERATION_WRITE_REPLACE_ARRAY);
    const CapabilityPtr replaceTypes =
        findChild(operation->GetCapability(array), Capability::ATTR_NAME_ATTRIBUTE_NAME, ConfigArray::ATTR_NAME_REPLACE_TYPE);
    if (!replaceTypes) {
        return false;
    }
    for (const CapabilityPtr& type : childrenOf(replaceTypes)) {
        if (textOf(type, ConfigArray::ATTR_NAME_REPLACE_TYPE) != ConfigArray::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY) {
            continue;
        }
        for (const CapabilityPtr& child : childrenOf(type)) {
            for (const CapabilityPtr& interfaceEntry : childrenOf(child)) {
                readInterfaceEntry(interfaceEntry, driveTypeKey, options, count);
            }
        }
    }
    return true;
}

void collectMoveCandidates(ArrayDriveRun& run)
{
    const OperationPtr operation = run.array->GetOperation(Interface::ConfigMod::Array::OPERATION_WRITE_MOVE_ARRAY);
    const CapabilityPtr drives =
        findChild(operation->GetCapability(run.array), Capability::ATTR_NAME_ATTRIBUTE_NAME, UNIQUE_ID);
    for (const CapabilityPtr& child : childrenOf(drives)) {
        const DevicePtr drive = driveWithId(run.controllerDrives, textOf(child, UNIQUE_ID));
        if (!drive) {
            continue;
        }
        addCandidate(run, drive, run.candidateCount == 0);
        if (textOf(child, Capability::ATTR_NAME_CURRENT_VALUE) == Capability::ATTR_VALUE_CURRENT_VALUE_TRUE) {
            run.optionText += Text::CURRENT_MARK;
        }
        ++run.candidateCount;
    }
}

bool collectReplaceCandidates(ArrayDriveRun& run)
{
    std::vector<std::string> options;
    getReplaceArrayOptions(run.array, run.driveTypeKey, options, run.requiredCount);
    if (options.empty()) {
        return true;
    }
    if (run.driveTypeText == Text::QUERY) {
        printOfferedDriveTypes(run, options);
        return false;
    }
    const DeviceVector drives = physicalDrivesBelow(run.array->GetParent());
    bool first = true;
    for (const std::string& option : options) {
        const DevicePtr drive = driveWithId(drives, option);
        if (!drive) {
            continue;
        }
        addCandidate(run, drive, first);
        first = false;
    }
    return true;
}

void answerQuery(ArrayDriveRun& run)
{
    if (!run.replaceMode) {
        if (run.candidateCount > 0 && run.driveTypeText != Text::QUERY) {
            run.session.m_printer.printLine(run.optionText, 0);
            return;
        }
        reenterInReplaceMode(run);
        return;
    }
    if (run.driveTypeText != Text::QUERY) {
        run.session.m_printer.printLine(run.optionText, 0);
        return;
    }
    printControllerDriveTypes(run);
}

} // namespace Arrays
