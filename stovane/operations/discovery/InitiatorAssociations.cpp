/*
 * Links logical drives and storage systems to the initiators that may access them, judged by the
 * access list kept on the storage system. Both operations run the same test on a logical-drive
 * number and an initiator id. They differ in the number they ask for and in where the storage
 * system comes from: the owner of the logical drive, or the source itself. The logical-drive
 * operation also filters on the controller.
 */
#include "operations/discovery/InitiatorAssociations.h"

#include "core/DeviceFinder.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/LogicalDrive.h"
#include "schema/StorageSystem.h"

namespace Operations {

namespace {

// An access entry with this number covers the whole storage system. It is matched only as a number
// of its own: an entry of 0xFFFF does not link its initiator to logical drive 3.
constexpr std::uint16_t ALL_LOGICAL_DRIVES = 0xFFFF;

class AssociationLogicalDriveInitiatorFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        FilterIsSSP2Controller ssp2;
        // The search starts at the owner of the device and goes down from there to the first array
        // controller.
        const Common::shared_ptr<Core::Device> controller = findFirstOfType(
            ownerOf(device.get()), Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
            Core::DeviceFinder::DIRECTION_DOWN);
        // Without a controller there is nothing to hand to the SSP2 filter, so the operation is
        // reported unavailable with a reason.
        if (!controller) {
            return unavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        }
        return ssp2.Apply(controller);
    }
};

// Accepts the initiators that an entry of the storage system's access list names with the
// logical-drive number the predicate asks for. Numbers are compared in full.
class AccessPredicate : public AssociationPredicate {
public:
    explicit AccessPredicate(const char* association) : AssociationPredicate(Common::string(association), LINK_VISITED) {}

protected:
    static bool isGranted(Schema::StorageSystem* storageSystem, std::uint16_t number, const Core::Device& initiator)
    {
        // Callers pass the result of a cast, so null means the device was no storage system, and
        // nothing is granted.
        if (storageSystem == nullptr) {
            return false;
        }
        const Common::string id = initiator.GetValueFor(Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID);
        for (const Schema::StorageSystem::AccessEntry& entry : storageSystem->getInitiatorList()) {
            // Number and id must match in the same entry: with entries (1, A) and (2, B),
            // initiator A has no access to drive 2.
            if (entry.first == number && entry.second == id) {
                return true;
            }
        }
        return false;
    }
};

class LunInitiatorWithAccessPredicate : public AccessPredicate {
public:
    LunInitiatorWithAccessPredicate() : AccessPredicate(Interface::StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS) {}

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(source.get());
        // The null test comes first, so the owner is looked up and the number read only for a real
        // logical drive. The candidate is dereferenced and must not be null.
        return logicalDrive != nullptr &&
               isGranted(dynamic_cast<Schema::StorageSystem*>(ownerOf(source.get()).get()), logicalDrive->getDriveNumber(),
                         *candidate);
    }
};

class InitiatorWithAccessPredicate : public AccessPredicate {
public:
    InitiatorWithAccessPredicate() : AccessPredicate(Interface::StorageMod::StorageSystem::ASSOCIATION_INITIATOR_WITH_ACCESS) {}

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        return isGranted(dynamic_cast<Schema::StorageSystem*>(source.get()), ALL_LOGICAL_DRIVES, *candidate);
    }
};

}  // namespace

Core::OperationReturn AssociationLogicalDriveInitiator::Visit(Core::Device* device)
{
    LunInitiatorWithAccessPredicate predicate;
    return associate(device, predicate, ownerOf(device));
}

Common::shared_ptr<Core::Filter> AssociationLogicalDriveInitiator::pFilterImpl() const
{
    return newFilter<AssociationLogicalDriveInitiatorFilter>();
}

Core::OperationReturn AssociationStorageSystemInitiator::Visit(Core::Device* device)
{
    InitiatorWithAccessPredicate predicate;
    // The storage system passes itself where the logical drive passes its owner.
    return associate(device, predicate, device->GetSharedPtr());
}

}  // namespace Operations
