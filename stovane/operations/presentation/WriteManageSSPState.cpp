/*
 * Switches SSP on or off according to one argument, which visit validates before touching the
 * storage system. Switching on takes a report, an online initiator and a write of the complete
 * list, in that order, while switching off is a single command. Both depend on the array
 * controller below passing the SSP2 filter, and a rescan request follows whether or not they
 * succeed. GetCapability derives the current choice from the device's state attribute.
 */
#include "operations/presentation/WriteManageSSPState.h"

#include "commands/AccessListCommands.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/presentation/PresentationCommands.h"

namespace Operations {

namespace {

namespace System = Interface::StorageMod::StorageSystem;
namespace Initiator = Interface::StorageMod::Initiator;
namespace Result = Interface::MAVEMod::OperationReturn;

using Presentation::DevicePtr;

// The present SSP state is not tested here, since the operation has to stay available while SSP is
// off in order to turn it on. The SSP2 filter runs only after the other two have passed.
class WriteManageSSPStateFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus status;
        FilterConfiguredController configured;
        FilterIsSSP2Controller ssp2;
        if (applySharedFilter(status, device, result) && applySharedFilter(configured, device, result)) {
            applySharedFilter(ssp2, device, result);
        }
        return result;
    }
};

// Type and status are both criteria of one downward search. The result is null when no initiator
// is online, and enableSSP then gives up.
DevicePtr firstOnlineInitiator(Schema::StorageSystem& storageSystem)
{
    Core::DeviceFinder finder(storageSystem.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Initiator::ATTR_VALUE_TYPE_INITIATOR));
    finder.AddCriterion(Core::Attribute(Initiator::ATTR_NAME_STATUS, Initiator::ATTR_VALUE_STATUS_ONLINE));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

WriteManageSSPState::WriteManageSSPState()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE, newFilter<WriteManageSSPStateFilter>)
{
}

Core::OperationReturn WriteManageSSPState::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    // An absent or unknown state is an error of the caller, never a request to switch off.
    if (!HasArgument(System::ATTR_NAME_SSP_STATE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, System::ATTR_NAME_SSP_STATE, result);
        return result;
    }
    const Common::string state = GetArgumentValueFor(System::ATTR_NAME_SSP_STATE);
    const bool enable = state == System::ATTR_VALUE_SSP_STATE_ENABLED;
    if (!enable && state != System::ATTR_VALUE_SSP_STATE_DISABLED) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, System::ATTR_NAME_SSP_STATE, result);
        return result;
    }
    const DevicePtr controller = Presentation::firstArrayControllerBelow(storageSystem.GetSharedPtr());
    // The result still holds its initial failure here, so a storage system with no suitable
    // controller reports failure without an enable or disable command being sent.
    if (controller && FilterIsSSP2Controller().Apply(controller).m_available) {
        const bool done = enable ? enableSSP(storageSystem) : disableSSP(storageSystem);
        result = Core::OperationReturn{Common::string(done ? Result::ATTR_VALUE_STATUS_SUCCESS : Result::ATTR_VALUE_STATUS_FAILURE)};
    }
    // Argument errors have returned earlier and do not get this far; a failed command does.
    Presentation::rescanIfEnabled(storageSystem);
    return result;
}

// The read, the search for an initiator and the room check all come before the write, so failing
// at one of them leaves the storage system's list as it was.
bool WriteManageSSPState::enableSSP(Schema::StorageSystem& storageSystem)
{
    SCSIDevice& scsi = storageSystem;
    const Presentation::IdentifierForm form = Presentation::identifierFormOf(storageSystem.GetSharedPtr());
    SSP2AccessList entries;
    std::uint32_t generation = 0;
    // Fills the entries and the generation that the write below hands back.
    SSP2ReportACL report(&entries, &generation);
    if (!Presentation::sendWithAccessCode(report, scsi)) {
        return false;
    }
    const DevicePtr initiator = firstOnlineInitiator(storageSystem);
    if (!initiator) {
        return false;
    }
    // An initiator already listed keeps its one entry; a full list has no room for another,
    // and is not written back without it.
    const Common::string id = initiator->GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID);
    if (Presentation::findEntry(entries, id) == entries.end()) {
        // A list of MAX_PAGES - 1 entries can still take one more; at MAX_PAGES the method stops.
        if (entries.size() >= SSP2ReportACL::MAX_PAGES) {
            return false;
        }
        entries.push_back(Presentation::newEntryFor(id, form));
    }
    // The complete list is sent, not just a new entry, and it is sent even when the initiator was
    // already listed, because this write is what switches SSP on.
    SSP2ManageACL manage(&entries, AccessCode::managementCode(), generation);
    return Presentation::sendWithAccessCode(manage, scsi);
}

// Needs neither the access list nor its generation, so no report is read first.
bool WriteManageSSPState::disableSSP(Schema::StorageSystem& storageSystem)
{
    SCSIDevice& scsi = storageSystem;
    SSP2DisableACL disable;
    return Presentation::sendWithAccessCode(disable, scsi);
}

// Exactly one choice is current. A null device, or a state other than ENABLED, makes DISABLED the
// current one.
Common::shared_ptr<Core::Capability> WriteManageSSPState::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const bool enabled = device && device->GetValueFor(System::ATTR_NAME_SSP_STATE) == System::ATTR_VALUE_SSP_STATE_ENABLED;
    return capabilityRoot({closedChoiceClass(System::ATTR_NAME_SSP_STATE,
                                             {{Common::string(System::ATTR_VALUE_SSP_STATE_ENABLED), true, enabled},
                                              {Common::string(System::ATTR_VALUE_SSP_STATE_DISABLED), false, !enabled}})});
}

}  // namespace Operations
