#include <cstdlib>
#include <string_view>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
namespace StorageMod = Interface::StorageMod;
namespace Capability = Interface::MAVEMod::Capability;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char* BOX_NAME = StorageMod::StorageSystem::ATTR_NAME_BOX_NAME;
constexpr const char* BOX_NAME_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_BOX_NAME;
constexpr std::int32_t ERROR_CODE = 1;
// The marks a chassis name may hold besides ASCII letters and digits.
constexpr std::string_view NAME_MARKS = " !#()*+,-./:@\\_";

void refuse(const std::string& message) { CError::reportError(message, "", ERROR_CODE); }

std::string quoted(const std::string& value) { return "\"" + value + "\""; }

bool isNameByte(char byte)
{
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    const bool digit = byte >= '0' && byte <= '9';
    return letter || digit || NAME_MARKS.find(byte) != std::string_view::npos;
}

// The storage system that holds the controller, or the controller itself outside one.
DevicePtr workingDevice(const DevicePtr& target)
{
    return Facade::DeviceQueries::parentIsOfType(target, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)
               ? target->GetParent()
               : target;
}

// Only the first byte that may not stand in a name is reported.
bool hasOnlyNameBytes(const std::string& value)
{
    for (const char byte : value) {
        if (!isNameByte(byte)) {
            refuse("'" + std::string(1, byte) + "' is not a valid chassisname character.");
            return false;
        }
    }
    return true;
}

// Another storage system below the same grandparent of the target already carries the name.
bool isNameInUse(const DevicePtr& target, const std::string& value)
{
    if (value.empty()) {
        return false;
    }
    const DevicePtr parent = target->GetParent();
    const DevicePtr grandparent = parent ? parent->GetParent() : DevicePtr();
    const DevicePtr start = grandparent ? grandparent : (parent ? parent : target);
    const Facade::DeviceQueries::DeviceList controllers =
        Facade::DeviceQueries::findBelow(start, {{ATTR_NAME_TYPE, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}});
    for (const DevicePtr& controller : controllers) {
        const DevicePtr holder = controller->GetParent();
        if (Facade::DeviceQueries::hasAttribute(holder, BOX_NAME) && Facade::DeviceQueries::textOf(holder, BOX_NAME) == value) {
            return true;
        }
    }
    return false;
}

// The longest name the operation takes, as it publishes it; empty when it publishes none.
std::string maximumLength(const OperationPtr& operation, const DevicePtr& device)
{
    const Common::shared_ptr<Core::Capability> root = operation->GetCapability(device);
    if (!root) {
        return std::string();
    }
    Core::CapabilityFinder finder(root);
    finder.AddCriterion(Core::Attribute(Capability::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(BOX_NAME)));
    const Common::shared_ptr<Core::Capability> entry = finder.Find();
    if (!entry || !entry->HasAttribute(Capability::ATTR_NAME_MAXIMUM_VALUE)) {
        return std::string();
    }
    return Facade::DeviceQueries::toStd(entry->GetValueFor(Capability::ATTR_NAME_MAXIMUM_VALUE));
}

// A maximum that is not published, or is no number, sets no limit here; the operation
// checks the name itself.
bool isTooLong(const std::string& value, const std::string& maximum)
{
    char* end = nullptr;
    const double limit = std::strtod(maximum.c_str(), &end);
    return end != maximum.c_str() && static_cast<double>(value.size()) > limit;
}

} // namespace

// The length is judged even for a name already refused, so one name may draw two reports.
void StorageUTILS::modifyChassisName(const Common::shared_ptr<Core::Device>& target, const std::string& value)
{
    if (!target) {
        return;
    }
    const DevicePtr device = workingDevice(target);
    if (!Facade::DeviceQueries::hasAttribute(device, BOX_NAME)) {
        refuse(CMFacade().getDeviceName(device, 0) + " does not have a chassisname.");
        return;
    }
    const Common::string operationName(BOX_NAME_OPERATION);
    if (!device->HasOperation(operationName)) {
        CError::reportUnsupportedOperation(device, BOX_NAME_OPERATION);
        return;
    }
    bool valid = hasOnlyNameBytes(value);
    if (valid && Facade::DeviceQueries::textOf(device, BOX_NAME) == value) {
        refuse(quoted(value) + " is already set as the chassisname for this controller");
        valid = false;
    }
    if (valid && isNameInUse(target, value)) {
        refuse(quoted(value) + " is already in use by another controller");
        valid = false;
    }
    const OperationPtr operation = device->GetOperation(operationName);
    const std::string maximum = maximumLength(operation, device);
    if (isTooLong(value, maximum)) {
        refuse(quoted(value) + " has more than the maximum allowed " + maximum + " characters.");
        return;
    }
    if (!valid) {
        return;
    }
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::Attribute(BOX_NAME, Core::AttributeValue(Common::string(value.c_str())))));
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
