#include "operations/maintenance/WriteSetSEPConfigurationMode.h"

#include <cstdint>
#include <map>
#include <string>

#include "commands/SEPSettingsCommands.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/EnclosureMaintenanceNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Setting = Interface::ConfigMod::SEP;
namespace SEPNames = Interface::StorageMod::SEP;

constexpr std::uint8_t MODE_COUNT = 8;

// The argument's value and the saved-mode value of each mode number.
constexpr const char* MODES[MODE_COUNT] = {
    Setting::ATTR_VALUE_CONFIGURATION_MODE_0, Setting::ATTR_VALUE_CONFIGURATION_MODE_1,
    Setting::ATTR_VALUE_CONFIGURATION_MODE_2, Setting::ATTR_VALUE_CONFIGURATION_MODE_3,
    Setting::ATTR_VALUE_CONFIGURATION_MODE_4, Setting::ATTR_VALUE_CONFIGURATION_MODE_5,
    Setting::ATTR_VALUE_CONFIGURATION_MODE_6, Setting::ATTR_VALUE_CONFIGURATION_MODE_7,
};
constexpr const char* SAVED_MODES[MODE_COUNT] = {
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7,
};

std::map<std::string, std::uint8_t> modeTable()
{
    std::map<std::string, std::uint8_t> table;
    for (std::uint8_t mode = 0; mode < MODE_COUNT; ++mode) {
        table[MODES[mode]] = mode;
    }
    return table;
}

class WriteSetSEPConfigurationModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (!device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, SEPNames::ATTR_VALUE_TYPE_SEP)) {
            return Core::FilterReturn();
        }
        const auto* sep = dynamic_cast<const Schema::SEP*>(device.get());
        return sep != nullptr && sep->isConfigurationModeSupported() ? Core::FilterReturn() : notApplicable();
    }
};

}  // namespace

WriteSetSEPConfigurationMode::WriteSetSEPConfigurationMode()
    : WriteOperation(Setting::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE, newFilter<WriteSetSEPConfigurationModeFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteSetSEPConfigurationMode::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::string current = SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0;
    if (device && device->HasAttribute(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE)) {
        current = device->GetValueFor(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE);
    }
    Common::shared_ptr<Core::Capability> modes(
        new CapabilityClass(Setting::ATTR_NAME_CONFIGURATION_MODE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                            Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    for (std::uint8_t mode = 0; mode < MODE_COUNT; ++mode) {
        modes->PublishCapability(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(Core::AttributeValue(Common::string(MODES[mode])), mode == 0, current == SAVED_MODES[mode])));
    }
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(modes);
    return root;
}

Core::OperationReturn WriteSetSEPConfigurationMode::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    if (!HasArgument(Setting::ATTR_NAME_CONFIGURATION_MODE)) {
        publishArgumentStatus(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                              Setting::ATTR_NAME_CONFIGURATION_MODE, result);
        return result;
    }
    // The command layer passes only values of the capability; any other value is refused
    // here rather than sent as mode 0.
    const std::map<std::string, std::uint8_t> table = modeTable();
    const auto mode = table.find(GetArgumentValueFor(Setting::ATTR_NAME_CONFIGURATION_MODE).c_str());
    if (mode == table.end()) {
        publishArgumentStatus(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                              Setting::ATTR_NAME_CONFIGURATION_MODE, result);
        return result;
    }
    SEPCommand::WriteSEPConfigurationMode write(mode->second);
    executeCommand(write, sep, result);
    return result;
}

}  // namespace Operations
