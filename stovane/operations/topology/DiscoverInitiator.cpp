/*
 * Builds the initiator children of a storage system by pooling port ids from several sources and
 * labelling each id with what the sources said about it. DiscoverInitiatorFilter decides whether
 * the operation is on offer. The visit then finds the bus type, reads the controller's identify
 * data to learn whether it is SAS, and hands both to gather. That fills one Gathered record source
 * by source and stops asking at the first failed read. Children are built only after the whole
 * chain succeeded, so a failure publishes none of them.
 */
#include "operations/topology/DiscoverInitiator.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "common/DefaultAllocator.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/CommandRecord.h"
#include "schema/ExecuteCommand.h"
#include "schema/Initiator.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Adapter = Interface::StorageMod::HostBusAdapter;
namespace InitiatorNames = Interface::StorageMod::Initiator;
namespace Status = Interface::MAVEMod::OperationReturn;

// Published when the host mode read succeeded but holds no mode, or an empty one, for an id.
constexpr const char* DEFAULT_HOST_MODE = "Default";
// Passed in turn to getLoggedInInitiators, both answers going into one list; only the first
// decides the status.
constexpr std::uint8_t LOGGED_IN_SELECTORS[] = {0, 1};

// Offers the operation when FilterIsSSP2Controller accepts the device, the first controller in its
// list is active and its logical drive count is not zero. A refusal by the SSP2 filter is passed
// on with its own reason; the other two share the not-configured reason.
class DiscoverInitiatorFilter : public Core::Filter, public Core::AttributePublisher {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        // Done ahead of the checks, so an earlier SSP state is gone even when the filter goes on
        // to refuse the device.
        device->UnpublishAttribute(Storage::ATTR_NAME_SSP_STATE);
        FilterIsSSP2Controller ssp2;
        Core::FilterReturn result = ssp2.Apply(device);
        if (!result.m_available) {
            return result;
        }
        // A device of another class gives null here and ends up refused as not configured. The
        // empty test must come before begin() is dereferenced, and later controllers in the list
        // are not looked at.
        auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(device.get());
        const bool active = storageSystem != nullptr && !storageSystem->getControllerList().empty() &&
                            storageSystem->getControllerList().begin()->active;
        if (!active || decimalAttribute(*device, Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT) == 0) {
            return unavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
        }
        return result;
    }
};

// Linear search, so a merge costs the product of both list lengths.
bool contains(const DiscoverInitiator::IdList& ids, const Common::string& id)
{
    for (const Common::string& present : ids) {
        if (present == id) {
            return true;
        }
    }
    return false;
}

// Searches downwards from the storage system for an array controller and takes its bus type; with
// none found the result is an empty string.
Common::string busTypeOf(Schema::StorageSystem& storageSystem)
{
    const Common::shared_ptr<Core::Device> controller = findFirstOfType(
        storageSystem.GetSharedPtr(), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Core::DeviceFinder::DIRECTION_DOWN);
    return controller ? controller->GetValueFor(Controller::ATTR_NAME_BUS_TYPE) : Common::string();
}

// The ids of one adapter, in the text form of its attribute for the storage system's bus.
void appendAdapterIds(const Core::Device& adapter, const Common::string& busType, DiscoverInitiator::IdList& ids)
{
    // On Fibre Channel only the port WWN counts. An adapter without one adds nothing, even if it
    // has a SAS address or an access id.
    if (busType == Controller::ATTR_VALUE_BUS_TYPE_FIBRE) {
        if (adapter.HasAttribute(Adapter::ATTR_NAME_WWN_PORT)) {
            ids.push_back(adapter.GetValueFor(Adapter::ATTR_NAME_WWN_PORT));
        }
        return;
    }
    if (busType != Controller::ATTR_VALUE_BUS_TYPE_SCSI) {
        return;
    }
    // The SAS addresses win over the access id, which is used only when the adapter lacks the SAS
    // attribute altogether. One adapter can add several ids here: a list of two addresses gives
    // two entries.
    if (adapter.HasAttribute(Adapter::ATTR_NAME_SAS_ADDRESS)) {
        const Core::AttributeValue value = adapter.GetValue(Adapter::ATTR_NAME_SAS_ADDRESS);
        const auto* addresses = value.GetAs<Common::list<Core::AttributeValue, Common::DefaultAllocator>>();
        if (addresses != nullptr) {
            for (const Core::AttributeValue& address : *addresses) {
                ids.push_back(address.toString());
            }
        }
        return;
    }
    if (adapter.HasAttribute(Adapter::ATTR_NAME_ACCESS_ID)) {
        ids.push_back(adapter.GetValueFor(Adapter::ATTR_NAME_ACCESS_ID));
    }
}

// Turns a read's answer into the visit's status.
void takeStatus(Core::OperationReturn& result, bool succeeded)
{
    // Replaces whatever status was there, so a caller must check for an earlier failure first or
    // it would be lost.
    result = Core::OperationReturn(Common::string(succeeded ? Status::ATTR_VALUE_STATUS_SUCCESS
                                                            : Status::ATTR_VALUE_STATUS_FAILURE));
}

// What the sources reported. The ids list is the union of them all, without duplicates and in
// order of first sight, and decides which children exist; the other members are only looked up by
// id to fill in attributes.
struct Gathered {
    DiscoverInitiator::IdList ids;
    DiscoverInitiator::NameMap serverNames;
    DiscoverInitiator::IdList loggedIn;
    DiscoverInitiator::IdList local;
    DiscoverInitiator::NameMap hostModes;
    bool hostModesAvailable = false;
};

// Asks the sources in a fixed order, each only while the result is still a success; the caller
// must pass in a successful result. If the access list gives A and the logged-in read gives B and
// A, ids ends as A, B.
void gather(Schema::StorageSystem& storageSystem, const Common::string& busType, bool sas, Gathered& gathered,
            Core::OperationReturn& result)
{
    FilterIsSSP2Controller ssp2;
    // A system this filter refuses skips the access list and goes on with the status it came with.
    if (ssp2.Apply(storageSystem.GetSharedPtr()).m_available) {
        takeStatus(result, DiscoverInitiator::getSSP2ACLInitiators(storageSystem, gathered.ids));
    }
    if (result.IsSuccess()) {
        DiscoverInitiator::IdList ids;
        takeStatus(result, DiscoverInitiator::getInitiatorServerNames(sas, busType, storageSystem, gathered.serverNames, ids));
        DiscoverInitiator::mergeUniqueStrings(gathered.ids, ids);
    }
    if (result.IsSuccess()) {
        takeStatus(result, DiscoverInitiator::getLoggedInInitiators(sas, busType, storageSystem, gathered.loggedIn,
                                                                    LOGGED_IN_SELECTORS[0]));
        // Appends to the same list as the first selector. Its return value is not taken into the
        // status.
        DiscoverInitiator::getLoggedInInitiators(sas, busType, storageSystem, gathered.loggedIn, LOGGED_IN_SELECTORS[1]);
        DiscoverInitiator::mergeUniqueStrings(gathered.ids, gathered.loggedIn);
    }
    if (result.IsSuccess()) {
        takeStatus(result, DiscoverInitiator::getLocalInitiatorIds(busType, storageSystem, gathered.local));
        DiscoverInitiator::mergeUniqueStrings(gathered.ids, gathered.local);
    }
    if (result.IsSuccess()) {
        FilterIsHostModeController hostModes;
        // Remembered so that buildInitiators can tell a system without host modes, which gets no
        // such attribute, from an id without a mode, which gets the default.
        gathered.hostModesAvailable = hostModes.Apply(storageSystem.GetSharedPtr()).m_available;
        DiscoverInitiator::IdList ids;
        if (gathered.hostModesAvailable) {
            takeStatus(result, DiscoverInitiator::getInitiatorHostModes(storageSystem, gathered.hostModes, ids));
        }
        DiscoverInitiator::mergeUniqueStrings(gathered.ids, ids);
    }
}

// Makes one child per gathered id, in list order, and sets its attributes before publishing it to
// the storage system.
void buildInitiators(Schema::StorageSystem& storageSystem, Gathered& gathered)
{
    for (const Common::string& id : gathered.ids) {
        if (id.empty()) {
            return;
        }
        // The raw pointer keeps the concrete type for publishing, while the shared pointer owns
        // the object from the next line on.
        auto* initiator = new Schema::Initiator(id);
        const Common::shared_ptr<Core::Device> owned(initiator);
        // The lookup inserts an empty name for an id the server name read did not report, so the
        // attribute is published regardless. This is also why gathered cannot be const.
        Core::AttributePublisher::PublishAttribute(
            *initiator,
            Core::Attribute(Common::string(InitiatorNames::ATTR_NAME_CONNECTION_NAME), gathered.serverNames[id]), true);
        // Location and status are independent: an id found in local but not in loggedIn becomes a
        // local, offline initiator.
        publishText(*initiator, InitiatorNames::ATTR_NAME_LOCATION,
                    Common::string(contains(gathered.local, id) ? InitiatorNames::ATTR_VALUE_LOCATION_LOCAL
                                                                : InitiatorNames::ATTR_VALUE_LOCATION_REMOTE));
        publishText(*initiator, InitiatorNames::ATTR_NAME_STATUS,
                    Common::string(contains(gathered.loggedIn, id) ? InitiatorNames::ATTR_VALUE_STATUS_ONLINE
                                                                   : InitiatorNames::ATTR_VALUE_STATUS_OFFLINE));
        if (gathered.hostModesAvailable) {
            const Common::string mode = gathered.hostModes[id];
            publishText(*initiator, InitiatorNames::ATTR_NAME_HOST_MODE, mode.empty() ? Common::string(DEFAULT_HOST_MODE) : mode);
        }
        storageSystem.PublishDevice(owned);
    }
}

}  // namespace

// Each added id counts at once for the next comparison, so repeats within the source collapse too:
// target A with source B, B gives A, B.
void DiscoverInitiator::mergeUniqueStrings(IdList& target, const IdList& source)
{
    for (const Common::string& id : source) {
        if (!contains(target, id)) {
            target.push_back(id);
        }
    }
}

// Climbs to the root of the tree and collects from every host bus adapter found there. Adapters
// must already be in the tree: a port of this host that another read reports would otherwise be
// labelled remote. The result is true even when no id was found.
bool DiscoverInitiator::getLocalInitiatorIds(const Common::string& busType, Schema::StorageSystem& storageSystem,
                                             IdList& ids)
{
    const Common::shared_ptr<Core::Device> root = findTreeRoot(storageSystem.GetSharedPtr());
    for (const Common::shared_ptr<Core::Device>& adapter : findAllOfType(root, Adapter::ATTR_VALUE_TYPE_HBA)) {
        appendAdapterIds(*adapter, busType, ids);
    }
    return true;
}

// Clears the SSP state as the filter does, so a visit made without the filter starts the same way.
Core::OperationReturn DiscoverInitiator::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result;
    storageSystem.UnpublishAttribute(Storage::ATTR_NAME_SSP_STATE);
    const Common::string busType = busTypeOf(storageSystem);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // The SAS flag for the later reads comes from this reply, so a failure ends the visit before
    // anything is gathered.
    executeWholeRead(identify, storageSystem, result);
    if (!result.IsSuccess()) {
        return result;
    }
    Gathered gathered;
    gather(storageSystem, busType, isSASIdentify(replyOf(identify)), gathered, result);
    if (result.IsSuccess()) {
        buildInitiators(storageSystem, gathered);
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverInitiator::pFilterImpl() const
{
    return newFilter<DiscoverInitiatorFilter>();
}

}  // namespace Operations
