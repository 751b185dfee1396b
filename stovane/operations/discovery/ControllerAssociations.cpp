/*
 * Links a controller with the host bus adapters it is reached through, the logical drives it is
 * the preferred path of, and the unassigned physical drives. Each visit builds a predicate and
 * passes it on with a root that bounds the search: the root of the tree for adapters, the owning
 * controller or storage system for the other two. The filters decide beforehand whether the
 * operation is offered.
 */
#include "operations/discovery/ControllerAssociations.h"

#include "common/PrintfText.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/StorageSystem.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Storage = Interface::StorageMod::StorageSystem;

// A local controller has no use for this association, so it is reported as not applicable rather
// than unavailable.
class AssociationArrayControllerHostBusAdapterFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        return isLocalController(*device) ? notApplicable() : Core::FilterReturn();
    }
};

class AssociationArrayControllerLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        const Common::shared_ptr<Core::Device> owner = ownerOf(device.get());
        // The count is read from the owner, so a controller inside a storage system is judged by
        // the logical drives of the whole system.
        if (owner && decimalAttribute(*owner, Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT) != 0) {
            return Core::FilterReturn();
        }
        return unavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    }
};

class InterconnectPathPredicate : public AssociationPredicate {
public:
    InterconnectPathPredicate() : AssociationPredicate(Common::string(Controller::ASSOCIATION_INTERCONNECT_PATH), LINK_BOTH) {}

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(ownerOf(source.get()).get());
        const auto* adapter = dynamic_cast<const Schema::HostBusAdapter*>(candidate.get());
        if (storageSystem == nullptr || adapter == nullptr || !source->HasAttribute(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER)) {
            return false;
        }
        const Common::string serial = source->GetValueFor(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER);
        const IMHandle adapterHandle = static_cast<const ConcreteSCSIDevice&>(*adapter).getHandle();
        for (const Schema::StorageSystem::ControllerInfo& record : storageSystem->getControllerList()) {
            // Serial number and adapter handle have to match in the same record. A controller
            // reached through two adapters is linked with both only if the list has a record for
            // each.
            if (record.serialNumber == serial && record.hostHandle == adapterHandle) {
                return true;
            }
        }
        return false;
    }
};

// Decides by the owner's type and redundancy mode whether the source controller is the preferred
// path of a logical drive.
class PreferredPathPredicate : public AssociationPredicate {
public:
    explicit PreferredPathPredicate(const Common::shared_ptr<Core::Device>& owner)
        : AssociationPredicate(Common::string(Controller::ASSOCIATION_PREFERRED_PATH), LINK_BOTH), m_owner(owner)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        // An array controller that is its own owner has no partner to share with, so it gets all
        // the candidates. Without an owner the cast yields false and nothing is linked.
        if (!m_owner || hasType(*m_owner, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            return static_cast<bool>(m_owner);
        }
        auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(m_owner.get());
        const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(candidate.get());
        if (storageSystem == nullptr || logicalDrive == nullptr) {
            return false;
        }
        // With no redundancy mode published there is nothing to choose between, and each logical
        // drive is linked.
        if (!storageSystem->HasAttribute(Storage::ATTR_NAME_REDUNDANCY_MODE)) {
            return true;
        }
        const Common::string mode = storageSystem->GetValueFor(Storage::ATTR_NAME_REDUNDANCY_MODE);
        if (mode == Storage::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE) {
            // Without a slot or a valid path map no link is made; a guess would otherwise fall on
            // slot 0, since a clear bit means that slot.
            if (!source->HasAttribute(Controller::ATTR_NAME_IO_SLOT) || !storageSystem->isPreferredPathValid()) {
                return false;
            }
            const bool second = storageSystem->getPreferredPath().isDriveSet(logicalDrive->getDriveNumber());
            // The map has one bit per logical drive number. If bit 5 is set, logical drive 5 links
            // with the controller in slot 1 and not with the one in slot 0.
            return source->GetValueFor(Controller::ATTR_NAME_IO_SLOT) == (second ? "1" : "0");
        }
        // In active/standby mode the active controller takes all the logical drives. Any other
        // mode gives no link.
        return mode == Storage::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY &&
               source->HasAttributeAndIs(Controller::ATTR_NAME_REDUNDANT_STATE, Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE);
    }

private:
    // Holds a reference, so the owner stays alive as long as the predicate.
    Common::shared_ptr<Core::Device> m_owner;
};

}  // namespace

// The link is made on the visited device only; the drive gets none back, unlike with the other
// predicates here.
UnassignedDrivePredicate::UnassignedDrivePredicate(const char* association)
    : AssociationPredicate(Common::string(association), LINK_VISITED)
{
}

// The source is ignored: which controller a drive belongs to is settled by the root the caller
// searches from.
bool UnassignedDrivePredicate::IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate)
{
    return candidate->HasAttributeAndIs(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_TYPE,
                                        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

Core::OperationReturn AssociationArrayControllerHostBusAdapter::Visit(Core::Device* device)
{
    InterconnectPathPredicate predicate;
    return associate(device, predicate, findTreeRoot(device->GetSharedPtr()));
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerHostBusAdapter::pFilterImpl() const
{
    return newFilter<AssociationArrayControllerHostBusAdapterFilter>();
}

Core::OperationReturn AssociationArrayControllerLogicalDrive::Visit(Core::Device* device)
{
    const Common::shared_ptr<Core::Device> owner = ownerOf(device);
    PreferredPathPredicate predicate(owner);
    return associate(device, predicate, owner);
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerLogicalDrive::pFilterImpl() const
{
    return newFilter<AssociationArrayControllerLogicalDriveFilter>();
}

Core::OperationReturn AssociationArrayControllerPhysicalDrive::Visit(Core::Device* device)
{
    // The association name comes from the storage system's names, though the visited device is a
    // controller.
    UnassignedDrivePredicate predicate(Storage::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE);
    return associate(device, predicate, ownerOf(device));
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerPhysicalDrive::pFilterImpl() const
{
    return newFilter<FilterControllerStatus>();
}

}  // namespace Operations
