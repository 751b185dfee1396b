#include <cstdint>
#include <string>

#include "cli/create/CCreateOp.h"
#include "cli/create/CreateNames.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/output/ErrorReporter.h"
#include "common/NumberParsing.h"

namespace {

using namespace CreateNames;
using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr const char NO_UNASSIGNED_DRIVES[] = "The specified controller does not have any unassigned physical drives on it.";
constexpr const char NO_DRIVES_DETECTED[] =
    "None of the specified physical drives were detected. Use the \"show\" command on devices to show additional "
    "details about the configuration.";
constexpr const char TOO_MANY_DRIVES[] =
    "The number of drives specified exceeds the maximum number of drives per array for this controller which is ";
constexpr const char DIFFERING_TYPES[] =
    "The array could not be created because drives of differing types were specified (e.g. you can't mix sas, "
    "sata, solid state sas (ss_sas), or solid state sata (ss_sata) etc). Use the \"drivetype\" parameter to "
    "specify drive type.";
constexpr const char BLOCKING_STATE[] =
    "One or more drives specified are currently in a state that is preventing the operation from completing. Use "
    "the \"show\" command to check the status of the drives you are attempting to use.";
constexpr const char OMITTED_DRIVES_WARNING[] =
    "\nWarning: The specified range included drives that were previously\n"
    "         assigned and will be omitted from the resulting logical\n"
    "         drive.\n";
constexpr std::int32_t CREATE_ERROR_CODE = 1;

bool isUnassigned(const DevicePtr& drive)
{
    return Facade::DeviceQueries::hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

bool isUsableState(const DevicePtr& drive)
{
    return Facade::DeviceQueries::hasValue(drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK) ||
           Facade::DeviceQueries::hasValue(drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

// The device on which arrays are made and searched: the controller, or its storage system.
DevicePtr arrayOwner(const CMFacade& facade, const DevicePtr& target)
{
    return Facade::DeviceQueries::storageSystemOrSelf(facade.getController(target));
}

// False after reporting a list longer than the owner's maximum; no maximum without one.
bool withinDriveMaximum(const DevicePtr& owner, std::size_t count)
{
    if (!owner->HasPrivateAttribute(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY)) {
        return true;
    }
    const Common::string maximum = owner->GetPrivateValue(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY).toString();
    if (count <= Common::toNumber<unsigned int>(maximum)) {
        return true;
    }
    CError::reportError(TOO_MANY_DRIVES + Facade::DeviceQueries::toStd(maximum), "", CREATE_ERROR_CODE);
    return false;
}

void addDriveArgument(Core::DeviceOperation& operation, const DevicePtr& drive)
{
    if (!Facade::DeviceQueries::hasAttribute(drive, Device::ATTR_NAME_UNIQUE_ID)) {
        return;
    }
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(Facade::DeviceQueries::valueOf(drive, Device::ATTR_NAME_UNIQUE_ID)))));
}

} // namespace

bool CCreateOp::prepareArray(Common::shared_ptr<Core::Device>& target)
{
    if (!m_facade.isDeviceType(target, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return true;
    }
    target = Facade::DeviceQueries::storageSystemOrSelf(target);
    if (m_drives.empty()) {
        m_drives = ALL_UNASSIGNED;
    }
    const DevicePtr owner = arrayOwner(m_facade, target);
    std::string message;
    bool allUnassigned = false;
    bool rangeFoundUnassigned = false;
    const CMFacade::DeviceList drives =
        m_facade.parseDriveList(owner, message, m_drives, m_driveType, allUnassigned, rangeFoundUnassigned);
    if (!message.empty()) {
        CError::reportError(message, "", CREATE_ERROR_CODE);
        return false;
    }
    if (drives.empty()) {
        CError::reportError(m_drives == ALL_UNASSIGNED ? NO_UNASSIGNED_DRIVES : NO_DRIVES_DETECTED, "",
                            CREATE_ERROR_CODE);
        return false;
    }
    if (allUnassigned || rangeFoundUnassigned) {
        const DevicePtr array = createArray(target, drives);
        if (!array) {
            return false;
        }
        target = array;
        return true;
    }
    const DevicePtr array = m_facade.validateArrayDrives(drives, message);
    if (!message.empty()) {
        CError::reportError(message, "", CREATE_ERROR_CODE);
        return false;
    }
    target = array;
    return true;
}

Common::shared_ptr<Core::Device> CCreateOp::createArray(Common::shared_ptr<Core::Device> target,
                                                        CMFacade::DeviceList drives)
{
    const DevicePtr owner = arrayOwner(m_facade, target);
    if (!owner->HasOperation(CREATE_ARRAY)) {
        CError::reportUnsupportedOperation(owner, CREATE_ARRAY);
        return DevicePtr();
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = owner->GetOperation(CREATE_ARRAY);
    // Every listed drive counts, the assigned ones that would be omitted too.
    if (!withinDriveMaximum(owner, drives.size())) {
        return DevicePtr();
    }
    std::string firstInterface;
    std::int32_t omitted = 0;
    std::int32_t accepted = 0;
    CMFacade::DeviceList selected;
    bool stop = false;
    for (auto drive = drives.begin(); drive != drives.end() && !stop; ++drive) {
        const bool hasInterface = Facade::DeviceQueries::hasAttribute(*drive, Drive::ATTR_NAME_INTERFACE);
        if (!isUnassigned(*drive)) {
            ++omitted;
        } else if (!isUsableState(*drive)) {
            CError::reportError(BLOCKING_STATE, "", CREATE_ERROR_CODE);
            stop = true;
        } else if (!hasInterface) {
            selected.push_back(*drive);
        } else {
            const std::string interfaceValue = Facade::DeviceQueries::textOf(*drive, Drive::ATTR_NAME_INTERFACE);
            if ((!firstInterface.empty() && firstInterface != interfaceValue) ||
                (!m_driveType.empty() && m_driveType != interfaceValue)) {
                CError::reportError(DIFFERING_TYPES, "", CREATE_ERROR_CODE);
                stop = true;
            } else {
                firstInterface = interfaceValue;
                ++accepted;
                selected.push_back(*drive);
            }
        }
    }
    if (omitted > 0 && accepted > 0) {
        m_printer.printLine(OMITTED_DRIVES_WARNING, 0);
    }
    if (stop) {
        return DevicePtr();
    }
    for (const DevicePtr& drive : selected) {
        addDriveArgument(*operation, drive);
    }
    const Core::OperationReturn result = owner->PerformOperation(operation);
    m_facade.checkOperationReturn(result);
    // A failed creation made no array: an array that happens to carry the number in its
    // result is an existing one and must not be taken, or deleted, as the new one.
    if (!result.IsSuccess()) {
        return DevicePtr();
    }
    const DevicePtr array = Facade::DeviceQueries::findFirstBelow(
        owner, {{Device::ATTR_NAME_TYPE, Common::string(StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)},
                {StorageMod::Array::ATTR_NAME_ARRAY_NUMBER, result.GetValueFor(StorageMod::Array::ATTR_NAME_ARRAY_NUMBER)}});
    if (array) {
        array->Refresh();
    }
    return array;
}
