#include "operations/presentation/WriteManageHostMode.h"

#include <vector>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/presentation/PresentationCommands.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Initiator = Interface::StorageMod::Initiator;
namespace Result = Interface::MAVEMod::OperationReturn;

using Presentation::DevicePtr;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The mode whose name, set on an offline initiator, also sets the record's offline-default flag.
constexpr char DEFAULT_MODE_NAME[] = "Default";
constexpr int PORT_NAME_BYTES = 8;

bool hasConnectionName(const Core::Device& initiator)
{
    return initiator.HasAttribute(Initiator::ATTR_NAME_CONNECTION_NAME) &&
           !initiator.GetValueFor(Initiator::ATTR_NAME_CONNECTION_NAME).empty();
}

class WriteManageHostModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!hasConnectionName(*device)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRES_CONNECTION_NAME);
            return result;
        }
        const DevicePtr controller = Presentation::firstArrayControllerBelow(findOwningController(device));
        FilterControllerStatus status;
        FilterIsHostModeController hostModes;
        if (applySharedFilter(status, controller, result)) {
            applySharedFilter(hostModes, controller, result);
        }
        return result;
    }
};

CapabilityPtr stringClass(const char* attributeName, const char* action)
{
    return CapabilityPtr(new CapabilityClass(attributeName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                             action, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// The number the capability gives the named mode; empty when it offers no such mode.
Common::string hostModeNumber(const CapabilityPtr& root, const Common::string& name)
{
    if (root->BeginCapability() == root->EndCapability()) {
        return Common::string();
    }
    Core::CapabilityFinder modes(*root->BeginCapability());
    modes.AddCriterion(Core::Attribute(Initiator::ATTR_NAME_HOST_MODE, Core::AttributeValue(name)));
    const CapabilityPtr mode = modes.Find();
    if (!mode || mode->BeginCapability() == mode->EndCapability()) {
        return Common::string();
    }
    const CapabilityPtr numbers = *mode->BeginCapability();
    if (numbers->BeginCapability() == numbers->EndCapability()) {
        return Common::string();
    }
    return (*numbers->BeginCapability())->GetValueFor(Initiator::ATTR_NAME_HOST_MODE_NUMBER);
}

}  // namespace

WriteManageHostMode::WriteManageHostMode()
    : WriteOperation(Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_HOST_MODE, newFilter<WriteManageHostModeFilter>)
{
}

Core::OperationReturn WriteManageHostMode::visit(Schema::Initiator& initiator)
{
    Core::OperationReturn result;
    const Core::OperationReturn failure{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    if (GetArgumentValueFor(Initiator::ATTR_NAME_HOST_MODE).empty()) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Initiator::ATTR_NAME_HOST_MODE, result);
        return result;
    }
    SCSIDevice& scsi = initiator;
    HostModeAttributeList attributes;
    std::uint32_t generation = 0;
    ReportHostAttributes report(&attributes, &generation);
    if (!Presentation::sendWithAccessCode(report, scsi)) {
        return failure;
    }
    const Common::string applied = applyHostMode(initiator, attributes);
    if (applied == Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Initiator::ATTR_NAME_HOST_MODE, result);
        return result;
    }
    if (!(applied == Result::ATTR_VALUE_STATUS_SUCCESS)) {
        return failure;
    }
    SenseControllerCommand<ReadServerNameTrait> readNames;
    if (!executeCommand(readNames, initiator, result)) {
        return result;
    }
    const std::vector<std::uint8_t> names(readNames.data(), readNames.data() + readNames.size());
    if (!attributes.empty()) {
        MaintainHostAttributes maintain(&attributes, AccessCode::managementCode(), generation);
        if (!Presentation::sendWithAccessCode(maintain, scsi)) {
            return failure;
        }
    }
    SetControllerCommand<WriteServerNameTrait> writeNames(static_cast<std::uint32_t>(names.size()));
    std::copy(names.begin(), names.end(), writeNames.data());
    executeCommand(writeNames, initiator, result);
    return result;
}

Common::string WriteManageHostMode::applyHostMode(Schema::Initiator& initiator, HostModeAttributeList& attributes)
{
    const Common::string id = initiator.GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID);
    const Common::string requested = GetArgumentValueFor(Initiator::ATTR_NAME_HOST_MODE);
    const Common::string number = hostModeNumber(GetCapability(initiator.GetSharedPtr()), requested);
    if (number.empty()) {
        return Common::string(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    }
    if (!hasConnectionName(initiator)) {
        return Common::string(Result::ATTR_VALUE_STATUS_FAILURE);
    }
    for (HOST_MODE_ATTRIBUTE& record : attributes) {
        if (!(bytesToHexString(record.bWWPN, PORT_NAME_BYTES, Common::string()) == id)) {
            continue;
        }
        record.bHostModeNumber = Common::toNumber<unsigned char>(number);
        if (initiator.GetValueFor(Initiator::ATTR_NAME_STATUS) == Initiator::ATTR_VALUE_STATUS_OFFLINE &&
            requested == DEFAULT_MODE_NAME) {
            record.bRemove = 1;
        }
        break;
    }
    return Common::string(Result::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Capability> WriteManageHostMode::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const Common::string current = device ? device->GetValueFor(Initiator::ATTR_NAME_HOST_MODE) : Common::string();
    CapabilityPtr hostModes = stringClass(Initiator::ATTR_NAME_HOST_MODE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    auto* scsi = dynamic_cast<SCSIDevice*>(device.get());
    HostModeMap modes;
    std::uint32_t generation = 0;
    ReportHostModes report(&modes, &generation);
    if (scsi != nullptr && Presentation::sendWithAccessCode(report, *scsi) && !modes.empty()) {
        const Common::string lowest = modes.begin()->second;
        for (const auto& [modeNumber, name] : modes) {
            CapabilityPtr mode(new CapabilityInstance(name, name == lowest, name == current));
            hostModes->PublishCapability(mode);
            CapabilityPtr numbers = stringClass(Initiator::ATTR_NAME_HOST_MODE_NUMBER, Cap::ATTR_VALUE_ACTION_NONE);
            numbers->PublishCapability(CapabilityPtr(
                new CapabilityInstance(Common::printfText("%u", static_cast<unsigned>(modeNumber)), false, false)));
            mode->PublishCapability(numbers);
        }
    }
    CapabilityPtr root(new Core::Capability);
    root->PublishCapability(hostModes);
    return root;
}

}  // namespace Operations
