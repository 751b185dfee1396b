/*
 * Renames a storage system by patching one field inside its controller parameter record, and
 * describes that setting to callers. The filter decides whether a device is offered the operation,
 * the capability lists the current and default names, and the visit hands a small edit callback to
 * the shared record rewrite. One constant holds the length limit, so the limit announced and the
 * cut applied stay the same.
 */
#include "operations/controller_settings/WriteManageBoxName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerRecordRewrite.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Box = Interface::StorageMod::StorageSystem;

constexpr std::size_t HARDWARE_NAME = offsetof(CONTROLLER_PARAMETERS, sHardwareName);
constexpr std::size_t HARDWARE_NAME_SIZE = sizeof(CONTROLLER_PARAMETERS::sHardwareName);
constexpr unsigned LONGEST_NAME = 20;

class WriteManageBoxNameFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        // The configuration is looked at only once the controller status has passed, so a device
        // that fails the first check keeps that check's reason in the result.
        FilterConfiguredController configured;
        applySharedFilter(configured, device, result);
        return result;
    }
};

// The fallback is used only when the attribute is absent; one that is present but empty is
// returned as the empty string.
Common::string valueOr(const Core::Device& device, const char* name, const Common::string& otherwise)
{
    return device.HasAttribute(name) ? device.GetValueFor(name) : otherwise;
}

}  // namespace

Core::OperationReturn WriteManageBoxName::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    const Common::string name = GetArgumentValueFor(Box::ATTR_NAME_BOX_NAME);
    // A name of 25 characters is cut to 20 and one of 3 stays at 3. An empty name gives 0, so the
    // copy below adds nothing to the cleared field.
    const std::size_t length = std::min<std::size_t>(name.size(), LONGEST_NAME);
    rewriteControllerRecord<SenseControllerParametersTrait, SetControllerParametersTrait>(
        storageSystem, result, [&](CommandBuffer& record) {
            // The whole field is zeroed before the copy because the record still holds the old
            // name. Without this, writing "lab" over "storage-east" would leave "labrage-east".
            std::fill_n(record.begin() + HARDWARE_NAME, HARDWARE_NAME_SIZE, std::uint8_t{0});
            std::memcpy(record.data() + HARDWARE_NAME, name.c_str(), length);
        });
    return result;
}

Common::shared_ptr<Core::Capability> WriteManageBoxName::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> nameClass(new CapabilityClass(
        Core::AttributeValue(Box::ATTR_NAME_BOX_NAME), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    nameClass->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", LONGEST_NAME))));
    nameClass->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", 0U))));
    const Common::string current = device ? valueOr(*device, Box::ATTR_NAME_BOX_NAME, Common::string()) : Common::string();
    // Without a serial number the default falls back to the current name, and with no device both
    // are empty. Either way the two compare equal and a single instance carries both marks;
    // otherwise the serial number becomes a second instance, marked default.
    const Common::string serial = device ? valueOr(*device, Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, current) : current;
    if (serial == current) {
        nameClass->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(current), true, true)));
    } else {
        nameClass->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(current), false, true)));
        nameClass->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(serial), true, false)));
    }
    root->PublishCapability(nameClass);
    return root;
}

WriteManageBoxName::WriteManageBoxName()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_BOX_NAME, newFilter<WriteManageBoxNameFilter>)
{
}

}  // namespace Operations
