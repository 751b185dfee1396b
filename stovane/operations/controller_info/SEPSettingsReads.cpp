#include "operations/controller_info/SEPSettingsReads.h"

#include <cstdint>

#include "commands/SEPSettingsCommands.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace SEPNames = Interface::StorageMod::SEP;
namespace Zoning = Interface::ConfigMod::SEP;

// The modes by their reply byte; a byte beyond the table has no mode.
constexpr const char* SAVED_MODES[] = {
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5,
    SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7,
};
constexpr const char* CURRENT_MODES[] = {
    SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_0, SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1,
    SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_2, SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_3,
    SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_4, SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5,
    SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_6, SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_7,
};
constexpr std::uint8_t ZONING_ON = 0x02;

// Offered on enclosure processors whose product and firmware have the setting; every other
// kind of device passes.
template <bool (Schema::SEP::*Supported)() const>
class SEPSettingFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (!device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, SEPNames::ATTR_VALUE_TYPE_SEP)) {
            return Core::FilterReturn();
        }
        const auto* sep = dynamic_cast<const Schema::SEP*>(device.get());
        return sep != nullptr && (sep->*Supported)() ? Core::FilterReturn() : notApplicable();
    }
};

class ReadSEPConfigurationModeFilter : public SEPSettingFilter<&Schema::SEP::isConfigurationModeSupported> {};
class ReadSEPZoningFilter : public SEPSettingFilter<&Schema::SEP::isZoningSupported> {};

template <std::size_t N>
void publishMode(Schema::SEP& sep, const char* name, const char* const (&modes)[N], std::uint8_t byte)
{
    if (byte < N) {
        publishText(sep, name, Common::string(modes[byte]));
    }
}

}  // namespace

Core::OperationReturn ReadSEPConfigurationMode::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    std::uint8_t reply[SEPCommand::ReadSEPConfigurationMode::DATA_LENGTH] = {};
    SEPCommand::ReadSEPConfigurationMode read(reply);
    if (!executeCommand(read, sep, result) || !result.IsSuccess()) {
        return result;
    }
    publishMode(sep, SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE, SAVED_MODES, reply[0]);
    publishMode(sep, SEPNames::ATTR_NAME_CURRENT_CONFIGURATION_MODE, CURRENT_MODES, reply[1]);
    return result;
}

Common::shared_ptr<Core::Filter> ReadSEPConfigurationMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSEPConfigurationModeFilter);
}

Core::OperationReturn ReadSEPZoning::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    std::uint8_t reply[SEPCommand::ReadSEPZoning::DATA_LENGTH] = {};
    SEPCommand::ReadSEPZoning read(reply);
    if (!executeCommand(read, sep, result) || !result.IsSuccess()) {
        return result;
    }
    const bool on = reply[0] == ZONING_ON && reply[1] == 0;
    publishText(sep, Zoning::ATTR_NAME_ENABLE_SEP_ZONING,
                Common::string(on ? Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE : Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
    return result;
}

Common::shared_ptr<Core::Filter> ReadSEPZoning::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSEPZoningFilter);
}

}  // namespace Operations
