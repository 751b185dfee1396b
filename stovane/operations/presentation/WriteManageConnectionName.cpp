#include "operations/presentation/WriteManageConnectionName.h"

#include <algorithm>
#include <vector>

#include "commands/ControllerCommand.h"
#include "commands/ServerNameTable.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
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

constexpr char NAME_MAXIMUM[] = "16";
constexpr char NAME_MINIMUM[] = "0";

class WriteManageConnectionNameFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        const DevicePtr owner = findOwningController(device);
        FilterControllerStatus status;
        FilterIsSSP2Controller ssp2;
        if (applySharedFilter(status, owner, result)) {
            applySharedFilter(ssp2, Presentation::firstArrayControllerBelow(owner), result);
        }
        return result;
    }
};

Common::list<DevicePtr> initiatorsBelow(const DevicePtr& storageSystem)
{
    Common::list<DevicePtr> found;
    if (!storageSystem) {
        return found;
    }
    Core::DeviceFinder finder(storageSystem);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Initiator::ATTR_VALUE_TYPE_INITIATOR));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

}  // namespace

WriteManageConnectionName::WriteManageConnectionName()
    : WriteOperation(Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_CONNECTION_NAME, newFilter<WriteManageConnectionNameFilter>)
{
}

Core::OperationReturn WriteManageConnectionName::visit(Schema::Initiator& initiator)
{
    const DevicePtr owner = findOwningController(initiator.GetSharedPtr());
    const Presentation::IdentifierForm form = Presentation::identifierFormOf(owner);
    const bool byteForm = form.sas || form.fibreChannel;
    const Common::list<DevicePtr> initiators = initiatorsBelow(owner);
    initiator.PublishAttribute(Core::Attribute(Initiator::ATTR_NAME_CONNECTION_NAME,
                                               Core::AttributeValue(GetArgumentValueFor(Initiator::ATTR_NAME_CONNECTION_NAME))));
    ServerNameTable::Entries entries;
    for (const DevicePtr& named : initiators) {
        const Common::string name = named->GetValueFor(Initiator::ATTR_NAME_CONNECTION_NAME);
        if (name.empty()) {
            continue;
        }
        if (entries.size() == ServerNameTable::CAPACITY) {
            break;
        }
        entries.push_back({named->GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID), name});
    }
    const std::vector<std::uint8_t> table = ServerNameTable::write(entries, byteForm);
    SetControllerCommand<WriteServerNameTrait> writeNames(static_cast<std::uint32_t>(table.size()));
    std::copy(table.begin(), table.end(), writeNames.data());
    Core::OperationReturn result;
    executeCommand(writeNames, initiator, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteManageConnectionName::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    CapabilityPtr names(new CapabilityClass(Initiator::ATTR_NAME_CONNECTION_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                            Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                            Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    names->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(NAME_MAXIMUM)));
    names->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(NAME_MINIMUM)));
    const Common::string current = device ? device->GetValueFor(Initiator::ATTR_NAME_CONNECTION_NAME) : Common::string();
    const Common::string identifier =
        device && device->HasAttribute(Initiator::ATTR_NAME_INITIATOR_ID) ? device->GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID) : current;
    if (current == identifier) {
        names->PublishCapability(CapabilityPtr(new CapabilityInstance(current, true, true)));
    } else {
        names->PublishCapability(CapabilityPtr(new CapabilityInstance(current, false, true)));
        names->PublishCapability(CapabilityPtr(new CapabilityInstance(identifier, true, false)));
    }
    CapabilityPtr root(new Core::Capability);
    root->PublishCapability(names);
    return root;
}

}  // namespace Operations
