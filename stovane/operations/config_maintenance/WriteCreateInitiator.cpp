#include "operations/config_maintenance/WriteCreateInitiator.h"

#include <algorithm>
#include <map>
#include <string>

#include "commands/ControllerCommand.h"
#include "commands/ServerNameTable.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Initiator = Interface::StorageMod::Initiator;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;

using ReadServerName = SenseControllerCommand<ReadServerNameTrait>;
using WriteServerName = SetControllerCommand<WriteServerNameTrait>;
// Identifier text to connection name, in ascending byte-wise order of the identifier.
using WorkingTable = std::map<std::string, std::string>;

std::string textOf(const Common::string& text) { return std::string(text.view()); }

// The bus type of the first array controller at or below the device; empty when there is none.
Common::string busTypeOf(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> controller =
        findFirstOfType(device, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Core::DeviceFinder::DIRECTION_DOWN);
    return controller ? controller->GetValueFor(Controller::ATTR_NAME_BUS_TYPE) : Common::string();
}

bool isFibre(const Common::string& busType) { return busType == Controller::ATTR_VALUE_BUS_TYPE_FIBRE; }

// The table keeps identifiers as bytes on controllers with SAS features and on Fibre Channel.
bool usesByteForm(const Common::shared_ptr<Core::Device>& storageSystem, const Common::string& busType)
{
    FilterSASControllerFeatures sasFeatures;
    return sasFeatures.Apply(storageSystem).m_available || isFibre(busType);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isLetterOrDigit(char c) { return isDigit(c) || isLetter(c); }

bool validId(const std::string& id, const Common::string& busType)
{
    const WriteCreateInitiator::IdLengthLimits limits = WriteCreateInitiator::getInitiatorIdLengthLimits(busType);
    if (id.size() < limits.minimum || id.size() > limits.maximum)
        return false;
    return std::all_of(id.begin(), id.end(), isFibre(busType) ? isHexDigit : isLetterOrDigit);
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

void readTable(Schema::StorageSystem& storageSystem, bool byteForm, WorkingTable& table, Core::OperationReturn& result)
{
    ReadServerName command;
    if (!result.IsSuccess() || !executeCommand(command, storageSystem, result) || !result.IsSuccess())
        return;
    for (const ServerNameTable::Entry& entry : ServerNameTable::read(command.data(), command.size(), byteForm))
        table[textOf(entry.initiatorId)] = textOf(entry.connectionName);
}

// Checks the two arguments; when both can be used, stores the name under the identifier.
void addArgumentsTo(const Core::DeviceOperation& operation, const Common::string& busType, WorkingTable& table,
                    Core::OperationReturn& result)
{
    const std::string id = upperCase(textOf(operation.GetArgumentValueFor(Initiator::ATTR_NAME_INITIATOR_ID)));
    const std::string name = textOf(operation.GetArgumentValueFor(Initiator::ATTR_NAME_CONNECTION_NAME));
    if (!validId(id, busType)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Initiator::ATTR_NAME_INITIATOR_ID, result);
        return;
    }
    if (name.empty() || name.size() > WriteCreateInitiator::MAX_CONNECTION_NAME_LENGTH) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Initiator::ATTR_NAME_CONNECTION_NAME, result);
        return;
    }
    table[id] = name;
}

// Writes the first 63 entries in key order; the rest do not fit the table.
void writeTable(Schema::StorageSystem& storageSystem, bool byteForm, const WorkingTable& table, Core::OperationReturn& result)
{
    ServerNameTable::Entries entries;
    for (const auto& [id, name] : table)
        entries.push_back({Common::string(std::string_view(id)), Common::string(std::string_view(name))});
    const std::vector<std::uint8_t> bytes = ServerNameTable::write(entries, byteForm);
    WriteServerName command(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), command.data());
    executeCommand(command, storageSystem, result);
}

Common::shared_ptr<Core::Capability> textClass(const char* name, unsigned minimum, unsigned maximum)
{
    const Common::shared_ptr<Core::Capability> capability(new CapabilityClass(
        Core::AttributeValue(name), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING), Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
        Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    capability->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", maximum))));
    capability->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", minimum))));
    capability->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(""), false, false)));
    return capability;
}

// A storage system whose first controller record is not active cannot take the table; nor can
// one whose records are not known yet.
bool hasActiveController(const Common::shared_ptr<Core::Device>& device)
{
    auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(device.get());
    if (storageSystem == nullptr || storageSystem->getControllerList().empty())
        return false;
    return storageSystem->getControllerList().begin()->active;
}

class WriteCreateInitiatorFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        FilterControllerStatus controllerStatus;
        FilterIsSSP2Controller ssp2Controller;
        FilterConfiguredController configuredController;
        Core::FilterReturn result;
        for (Core::Filter* filter : std::initializer_list<Core::Filter*>{&controllerStatus, &ssp2Controller, &configuredController}) {
            if (!applySharedFilter(*filter, device, result))
                return result;
        }
        if (!hasActiveController(device))
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRES_ACTIVE_CONTROLLER);
        return result;
    }
};

} // namespace

WriteCreateInitiator::IdLengthLimits WriteCreateInitiator::getInitiatorIdLengthLimits(const Common::string& busType)
{
    constexpr unsigned WWN_DIGITS = 16;
    return isFibre(busType) ? IdLengthLimits{WWN_DIGITS, WWN_DIGITS} : IdLengthLimits{1, ServerNameTable::ID_WIDTH};
}

WriteCreateInitiator::WriteCreateInitiator()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_CREATE_INITIATOR, newFilter<WriteCreateInitiatorFilter>)
{
}

Core::OperationReturn WriteCreateInitiator::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result;
    for (const char* argument : {Initiator::ATTR_NAME_INITIATOR_ID, Initiator::ATTR_NAME_CONNECTION_NAME}) {
        if (!HasArgument(argument))
            publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, argument, result);
    }
    const Common::shared_ptr<Core::Device> self = storageSystem.GetSharedPtr();
    const Common::string busType = busTypeOf(self);
    const bool byteForm = usesByteForm(self, busType);
    WorkingTable table;
    readTable(storageSystem, byteForm, table, result);
    if (result.IsSuccess())
        addArgumentsTo(*this, busType, table, result);
    if (result.IsSuccess())
        writeTable(storageSystem, byteForm, table, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteCreateInitiator::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const IdLengthLimits limits = getInitiatorIdLengthLimits(busTypeOf(device));
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(textClass(Initiator::ATTR_NAME_INITIATOR_ID, limits.minimum, limits.maximum));
    root->PublishCapability(textClass(Initiator::ATTR_NAME_CONNECTION_NAME, 1, MAX_CONNECTION_NAME_LENGTH));
    return root;
}

} // namespace Operations
