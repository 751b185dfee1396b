#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/ControllerWarnings.h"
#include "core/AttributeValue.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

constexpr std::int32_t CHECK_FAILED_CODE = 1;
Common::shared_ptr<Core::Capability> findChild(const Common::shared_ptr<Core::Capability>& parent, const char* name,
                                               const Common::string& value)
{
    Core::CapabilityFinder finder(parent);
    finder.AddCriterion(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
    return finder.Find();
}

} // namespace

void StorageUTILS::requireForcedEnvironment(bool& failed, bool forced, const std::string& warning)
{
    if (failed || forced) {
        return;
    }
    failed = !CLI_HELPERS::confirmForcedEnvironment(warning, m_lineEditing);
}

void StorageUTILS::requireTargetType(bool& failed, const std::string& type, const std::string& message)
{
    if (failed) {
        return;
    }
    // Only called with a resolved target; an empty one cannot be of the type either.
    if (!m_targetDevices.empty() && m_facade.isDeviceType(m_targetDevices.front().device, type)) {
        return;
    }
    CError::reportError(message, "", CHECK_FAILED_CODE);
    failed = true;
}

void StorageUTILS::requireOneOf(bool& failed, const std::string& value, const std::string& first,
                                const std::string& second, const std::string& third, const std::string& fourth)
{
    if (failed) {
        return;
    }
    for (const std::string* allowed : {&first, &second, &third, &fourth}) {
        if (!allowed->empty() && *allowed == value) {
            return;
        }
    }
    CError::reportError(value, "", CHECK_FAILED_CODE);
    failed = true;
}

bool StorageUTILS::hasMixedDriveSizes(const Common::shared_ptr<Core::Device>& controller, const std::string& drives)
{
    const Common::string sizeName(Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS);
    const DeviceHandleList list = m_facade.parseDriveList(controller, drives);
    if (list.empty() || !list.front()->HasAttribute(sizeName)) {
        return false;
    }
    const Common::string reference = list.front()->GetValueFor(sizeName);
    for (auto drive = list.begin() + 1; drive != list.end(); ++drive) {
        if ((*drive)->HasAttribute(sizeName) && !((*drive)->GetValueFor(sizeName) == reference)) {
            return true;
        }
    }
    return false;
}

void StorageUTILS::reenableLogicalDrive(const Common::shared_ptr<Core::Device>& device)
{
    const Common::string operationName(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE);
    if (!m_facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        CError::reportError(Output::CommandRefusals::NOT_A_LOGICAL_DRIVE, "", CHECK_FAILED_CODE);
        return;
    }
    if (!device->HasOperation(operationName)) {
        CError::reportUnsupportedOperation(device, std::string(operationName.view()));
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(operationName);
    if (m_syntaxError) {
        return;
    }
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}

Common::shared_ptr<Core::Capability> StorageUTILS::findDefaultCapability(
    const Common::shared_ptr<Core::Capability>& root, const Common::string& attributeName)
{
    const Common::shared_ptr<Core::Capability> described =
        findChild(root, Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME, attributeName);
    if (!described) {
        return described;
    }
    return findChild(described, Interface::MAVEMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                     Common::string(Interface::MAVEMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE));
}
