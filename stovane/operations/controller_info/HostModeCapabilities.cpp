#include "commands/AccessCode.h"
#include "commands/HostAttributeCommands.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/controller_info/ReadStorageSystemInfo.h"
#include "operations/framework/SharedFilters.h"
#include "transport/SCSIDevice.h"

// The capability description of a storage system: the RAID levels of its array controller
// and, where the box takes host modes, the host modes it reports, each with its number.
namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Initiator = Interface::StorageMod::Initiator;

Common::shared_ptr<Core::Capability> newClass(const char* attributeName, const char* action)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(attributeName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                                    Cap::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                                                    Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

bool hasArrayController(const Common::shared_ptr<Core::Device>& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return static_cast<bool>(finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));
}

// The box's host modes by number; empty when it answers neither with the management access
// code nor without one.
HostModeMap reportedHostModes(SCSIDevice& box)
{
    HostModeMap modes;
    std::uint32_t generation = 0;
    ReportHostModes report(&modes, &generation);
    report.setAccessCode(AccessCode::managementCode());
    if (report.execute(&box))
        return modes;
    report.setAccessCode(Common::string());
    if (!report.execute(&box))
        modes.clear();
    return modes;
}

void addHostModes(Core::Capability& hostModes, const HostModeMap& modes)
{
    if (modes.empty())
        return;
    const Common::string lowest = modes.begin()->second;
    for (const auto& [number, name] : modes) {
        Common::shared_ptr<Core::Capability> mode(new CapabilityInstance(name, name == lowest, false));
        hostModes.PublishCapability(mode);
        Common::shared_ptr<Core::Capability> numbers = newClass(Initiator::ATTR_NAME_HOST_MODE_NUMBER, Cap::ATTR_VALUE_ACTION_NONE);
        numbers->PublishCapability(
            Common::shared_ptr<Core::Capability>(new CapabilityInstance(Publish::decimalText(number), false, false)));
        mode->PublishCapability(numbers);
    }
}

} // namespace

Common::shared_ptr<Core::Capability> ReadStorageSystemInfo::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> root = buildRaidLevelCapabilities(device);
    if (!device || !hasArrayController(device) || !FilterIsHostModeController().Apply(device).m_available)
        return root;
    Common::shared_ptr<Core::Capability> hostModes = newClass(Initiator::ATTR_NAME_HOST_MODE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    if (auto* box = dynamic_cast<SCSIDevice*>(device.get()))
        addHostModes(*hostModes, reportedHostModes(*box));
    root->PublishCapability(hostModes);
    return root;
}

} // namespace Operations
