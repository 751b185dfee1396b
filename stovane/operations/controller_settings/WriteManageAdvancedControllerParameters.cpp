#include "operations/controller_settings/WriteManageAdvancedControllerParameters.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "commands/TolkTraits.h"
#include "commands/TolkTransfer.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// bControllerConfigurationFlags.
constexpr std::uint8_t INCONSISTENCY_REPAIR = 0x04;
constexpr std::uint8_t DEGRADED_PERFORMANCE_OPTIMIZATION = 0x08;
constexpr std::uint8_t INCONSISTENCY_EVENT_NOTIFICATION = 0x10;
constexpr std::uint8_t RAID1_WRITE_BUFFERING = 0x40;
constexpr std::uint8_t REQUEST_COALESCING_OFF = 0x80;
// bDriveConfigurationFlags.
constexpr std::uint8_t FAIL_DRIVES_WITH_RERAV_ERRORS = 0x40;
// bElevatorState.
constexpr std::uint8_t ELEVATOR_SORT_ON = 0;
constexpr std::uint8_t ELEVATOR_SORT_OFF = 1;

constexpr std::uint16_t AUTOMATIC_QUEUE_DEPTH = 0xFFFF;
constexpr unsigned SHORTEST_MNP_DELAY = 0;

constexpr std::size_t CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bControllerConfigurationFlags);
constexpr std::size_t DRIVE_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);

// The queue depth each value text stores; any other text stores the automatic depth.
const std::map<std::string, std::uint16_t>& queueDepths()
{
    static const std::map<std::string, std::uint16_t> depths = {
        {Controller::ATTR_VALUE_QUEUE_DEPTH_2, 2},   {Controller::ATTR_VALUE_QUEUE_DEPTH_4, 4},
        {Controller::ATTR_VALUE_QUEUE_DEPTH_8, 8},   {Controller::ATTR_VALUE_QUEUE_DEPTH_16, 16},
        {Controller::ATTR_VALUE_QUEUE_DEPTH_32, 32}, {Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, AUTOMATIC_QUEUE_DEPTH},
    };
    return depths;
}

// A switch of the block: the bit set or cleared when the argument's value is the "on" text.
struct BlockBit {
    const char* argument;
    const char* onValue;
    std::size_t offset;
    std::uint8_t mask;
    bool setWhenOn;
};

// In the order the block arguments are applied; each touches its own bit.
const BlockBit BLOCK_BITS[] = {
    {Controller::ATTR_NAME_RAID1_WRITE_BUFFERING, Controller::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, CONFIGURATION_FLAGS,
     RAID1_WRITE_BUFFERING, true},
    {Controller::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
     Controller::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, CONFIGURATION_FLAGS,
     INCONSISTENCY_EVENT_NOTIFICATION, true},
    {Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
     CONFIGURATION_FLAGS, DEGRADED_PERFORMANCE_OPTIMIZATION, true},
    {Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
     CONFIGURATION_FLAGS, INCONSISTENCY_REPAIR, true},
    {Controller::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE,
     CONFIGURATION_FLAGS, REQUEST_COALESCING_OFF, false},
    {Controller::ATTR_NAME_FAIL_DRIVES_WITH_RERAV_ERRORS, Controller::ATTR_VALUE_FAIL_DRIVES_WITH_RERAV_ERRORS_ENABLED,
     DRIVE_FLAGS, FAIL_DRIVES_WITH_RERAV_ERRORS, true},
};

void applyBit(CommandBuffer& block, const BlockBit& bit, bool on)
{
    if (on == bit.setWhenOn) {
        block[bit.offset] |= bit.mask;
    } else {
        block[bit.offset] &= static_cast<std::uint8_t>(~bit.mask);
    }
}

// Applies the block arguments present; answers whether any was.
bool applyBlockArguments(const Core::DeviceOperation& arguments, CommandBuffer& block)
{
    bool changed = false;
    for (const BlockBit& bit : BLOCK_BITS) {
        if (arguments.HasArgument(bit.argument)) {
            applyBit(block, bit, arguments.GetArgumentValueFor(bit.argument) == bit.onValue);
            changed = true;
        }
    }
    if (arguments.HasArgument(Controller::ATTR_NAME_ELEVATOR_SORT)) {
        const bool on = arguments.GetArgumentValueFor(Controller::ATTR_NAME_ELEVATOR_SORT) ==
                        Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED;
        block[offsetof(CONTROLLER_PARAMETERS, bElevatorState)] = on ? ELEVATOR_SORT_ON : ELEVATOR_SORT_OFF;
        changed = true;
    }
    if (arguments.HasArgument(Controller::ATTR_NAME_QUEUE_DEPTH)) {
        const auto found = queueDepths().find(arguments.GetArgumentValueFor(Controller::ATTR_NAME_QUEUE_DEPTH).c_str());
        const std::uint16_t depth = found == queueDepths().end() ? AUTOMATIC_QUEUE_DEPTH : found->second;
        std::memcpy(block.data() + offsetof(CONTROLLER_PARAMETERS, wQueueDepth), &depth, sizeof depth);
        changed = true;
    }
    return changed;
}

// The delay record of a delay text: its leading number, capped at the longest delay.
void setDelay(MNP_DELAY& record, const Common::string& text)
{
    const auto delay = Common::toNumber<std::uint16_t>(text);
    record.wDelay = delay > LONGEST_MNP_DELAY_MINUTES ? static_cast<std::uint16_t>(LONGEST_MNP_DELAY_MINUTES) : delay;
}

// The first array controller at or below the device's owning controller.
DevicePtr arrayControllerOf(const DevicePtr& device)
{
    const DevicePtr owner = findOwningController(device);
    if (!owner) {
        return owner;
    }
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

class ManageAdvancedControllerParametersFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        const DevicePtr controller = arrayControllerOf(device);
        if (device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        FilterControllerStatus status;
        FilterConfiguredController configured;
        if (!applySharedFilter(status, device, result) || !applySharedFilter(configured, device, result)) {
            return result;
        }
        // No array controller below the owner: not yet discovered, rather than an unsupported
        // feature.
        if (!controller) {
            return result.SetUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        }
        if (!controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_VOD_SUPPORTED, Controller::ATTR_VALUE_VOD_SUPPORTED_TRUE)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_VOD_NOT_SUPPORTED);
        }
        return result;
    }
};

std::string valueOf(const Core::Device& device, const char* name)
{
    return device.GetValueFor(name).c_str();
}

// A two-valued class: the first choice is current when the device's value is it, the second
// otherwise; the default is the one named.
CapabilityPtr switchClass(const Core::Device& device, const Interface::FlagNames& names, const char* first,
                          const char* second, bool firstIsDefault)
{
    const bool firstCurrent = valueOf(device, names.name) == first;
    return closedChoiceClass(names.name, {{Common::string(first), firstIsDefault, firstCurrent},
                                          {Common::string(second), !firstIsDefault, !firstCurrent}});
}

CapabilityPtr queueDepthClass(const Core::Device& device)
{
    const std::string current = valueOf(device, Controller::ATTR_NAME_QUEUE_DEPTH);
    const auto choice = [&](const char* value, bool isDefault) {
        return CapabilityChoice{Common::string(value), isDefault, current == value};
    };
    return closedChoiceClass(Controller::ATTR_NAME_QUEUE_DEPTH,
                             {choice(Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, true),
                              choice(Controller::ATTR_VALUE_QUEUE_DEPTH_32, false),
                              choice(Controller::ATTR_VALUE_QUEUE_DEPTH_16, false),
                              choice(Controller::ATTR_VALUE_QUEUE_DEPTH_8, false),
                              choice(Controller::ATTR_VALUE_QUEUE_DEPTH_4, false),
                              choice(Controller::ATTR_VALUE_QUEUE_DEPTH_2, false)});
}

CapabilityPtr delayClass(const Core::Device& device)
{
    const auto text = [](const char* value) { return Core::AttributeValue(Common::string(value)); };
    const CapabilityPtr delays(new CapabilityClass(text(Controller::ATTR_NAME_MNP_DELAY), text(Cap::ATTR_VALUE_INSTANCE_TYPE_TIME),
                                                   text(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                   text(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   text(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    delays->PublishAttribute(
        Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", LONGEST_MNP_DELAY_MINUTES))));
    delays->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", SHORTEST_MNP_DELAY))));
    const Common::string defaultText = Common::printfText("%u", static_cast<unsigned>(ReadArrayControllerInfo::MNP_DEFAULT));
    const Common::string current = device.GetValueFor(Controller::ATTR_NAME_MNP_DELAY);
    if (current == defaultText) {
        delays->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(defaultText), true, true)));
        return delays;
    }
    delays->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(current), false, true)));
    delays->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(defaultText), true, false)));
    return delays;
}

}  // namespace

Core::OperationReturn manageAdvancedControllerParameters(const Core::DeviceOperation& arguments, TOLKDevice& controller)
{
    Core::OperationReturn result;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!executeWholeRead(sense, controller, result)) {
        return result;
    }
    CommandBuffer block(sense.data(), sense.data() + sense.size());
    if (applyBlockArguments(arguments, block)) {
        SetControllerCommand<SetControllerParametersTrait> set(static_cast<std::uint32_t>(block.size()));
        std::memcpy(set.data(), block.data(), block.size());
        executeCommand(set, controller, result);
    }
    if (result.IsSuccess() && arguments.HasArgument(Controller::ATTR_NAME_MNP_DELAY)) {
        SetControllerCommand<SetMNPDelayTrait> delay;
        setDelay(*reinterpret_cast<MNP_DELAY*>(delay.data()), arguments.GetArgumentValueFor(Controller::ATTR_NAME_MNP_DELAY));
        executeCommand(delay, controller, result);
    }
    return result;
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visit(Schema::StorageSystem& storageSystem)
{
    return manageAdvancedControllerParameters(*this, storageSystem);
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visit(Schema::ArrayController& controller)
{
    return manageAdvancedControllerParameters(*this, controller);
}

Common::shared_ptr<Core::Capability> WriteManageAdvancedControllerParameters::GetCapability(const DevicePtr& device)
{
    const CapabilityPtr root = capabilityRoot({});
    const Core::Device& self = *device;
    if (self.HasAttribute(Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION)) {
        root->PublishCapability(switchClass(self, Controller::FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION,
                                            Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
                                            Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, false));
    }
    root->PublishCapability(switchClass(self, Controller::FLAG_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED,
                                        Controller::ATTR_VALUE_ELEVATOR_SORT_DISABLED, true));
    if (self.HasAttribute(Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY)) {
        root->PublishCapability(switchClass(self, Controller::FLAG_INCONSISTENCY_REPAIR_POLICY,
                                            Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
                                            Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED, false));
    }
    if (self.HasAttribute(Controller::ATTR_NAME_QUEUE_DEPTH)) {
        root->PublishCapability(queueDepthClass(self));
    }
    if (self.HasAttribute(Controller::ATTR_NAME_MNP_DELAY)) {
        root->PublishCapability(delayClass(self));
    }
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableZAMMasking) {
        return root;
    }
    if (self.HasPrivateAttributeAndIs(Controller::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
                                      Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE)) {
        root->PublishCapability(switchClass(self, Controller::FLAG_RAID1_WRITE_BUFFERING,
                                            Controller::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE,
                                            Controller::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, false));
    }
    if (self.HasPrivateAttributeAndIs(Controller::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
                                      Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE)) {
        root->PublishCapability(switchClass(self, Controller::FLAG_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                                            Controller::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE,
                                            Controller::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE, false));
    }
    root->PublishCapability(switchClass(self, Controller::FLAG_FAIL_DRIVES_WITH_RERAV_ERRORS,
                                        Controller::ATTR_VALUE_FAIL_DRIVES_WITH_RERAV_ERRORS_ENABLED,
                                        Controller::ATTR_VALUE_FAIL_DRIVES_WITH_RERAV_ERRORS_DISABLED, false));
    root->PublishCapability(switchClass(self, Controller::FLAG_FIRMWARE_REQUEST_COALESCING,
                                        Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE,
                                        Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE, true));
    return root;
}

WriteManageAdvancedControllerParameters::WriteManageAdvancedControllerParameters()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, newFilter<ManageAdvancedControllerParametersFilter>)
{
}

}  // namespace Operations
