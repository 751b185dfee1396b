#include "operations/maintenance/WriteSetSEPZoning.h"

#include <map>
#include <string>

#include "commands/SEPSettingsCommands.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Setting = Interface::ConfigMod::SEP;
namespace Status = Interface::MAVEMod::OperationReturn;

std::map<std::string, bool> settingTable()
{
    return {{Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, true}, {Setting::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, false}};
}

class WriteSetSEPZoningFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (!device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP)) {
            return Core::FilterReturn();
        }
        const auto* sep = dynamic_cast<const Schema::SEP*>(device.get());
        return sep != nullptr && sep->isZoningSupported() ? Core::FilterReturn() : notApplicable();
    }
};

}  // namespace

WriteSetSEPZoning::WriteSetSEPZoning()
    : WriteOperation(Setting::OPERATION_WRITE_SET_SEP_ZONING, newFilter<WriteSetSEPZoningFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteSetSEPZoning::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::string current = Setting::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE;
    if (device && device->HasAttribute(Setting::ATTR_NAME_ENABLE_SEP_ZONING)) {
        current = device->GetValueFor(Setting::ATTR_NAME_ENABLE_SEP_ZONING);
    }
    return capabilityRoot({closedChoiceClass(
        Setting::ATTR_NAME_ENABLE_SEP_ZONING,
        {{Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, true, current == Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE},
         {Setting::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, false, current == Setting::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE}})});
}

Core::OperationReturn WriteSetSEPZoning::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    if (!HasArgument(Setting::ATTR_NAME_ENABLE_SEP_ZONING)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setting::ATTR_NAME_ENABLE_SEP_ZONING, result);
        return result;
    }
    // A value outside the two settings is refused rather than sent as zoning off.
    const Common::string value = GetArgumentValueFor(Setting::ATTR_NAME_ENABLE_SEP_ZONING);
    const std::map<std::string, bool> table = settingTable();
    const auto zoning = table.find(value.c_str());
    if (zoning == table.end()) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Setting::ATTR_NAME_ENABLE_SEP_ZONING, result);
        return result;
    }
    SEPCommand::WriteSEPZoning write(zoning->second ? 1 : 0);
    executeCommand(write, sep, result);
    // The requested setting stands on the processor until its next zoning read.
    publishText(sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING, value);
    return result;
}

}  // namespace Operations
