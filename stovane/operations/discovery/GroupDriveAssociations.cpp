/*
 * Links mirror groups and parity groups to the physical drives in their drive lists, and a storage
 * system to its unassigned drives. Each Visit builds a predicate on the stack and passes it to the
 * inherited association call together with the owner of the visited device. The two group
 * operations share one template and differ only in its arguments.
 */
#include "operations/discovery/GroupDriveAssociations.h"

#include "operations/discovery/ControllerAssociations.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

// Accepts the drives whose device numbers the group's drive list holds.
template <class Group>
class GroupDrivePredicate : public AssociationPredicate {
public:
    explicit GroupDrivePredicate(const char* association) : AssociationPredicate(Common::string(association), LINK_VISITED) {}

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        // A device of another type makes its cast null, which means not associated rather than an
        // error.
        const auto* group = dynamic_cast<const Group*>(source.get());
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        if (group == nullptr || drive == nullptr) {
            return false;
        }
        // An empty drive list matches nothing.
        for (std::uint16_t number : group->getDeviceNumbers()) {
            if (number == drive->getDeviceNumber()) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

template <const char* Name, class Group, const char* Association>
Core::OperationReturn GroupDriveAssociation<Name, Group, Association>::Visit(Core::Device* device)
{
    GroupDrivePredicate<Group> predicate(Association);
    typename GroupDriveAssociation::PredicateList predicates;
    // The list holds the address of a local, so it must not be used after this Visit returns.
    predicates.push_back(&predicate);
    return this->associateAll(device, predicates, ownerOf(device));
}

// Visit is defined here and not in the header, so the classes derived from the template link only
// because of these instantiations. A further group type needs its own.
template class GroupDriveAssociation<Interface::StorageMod::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE,
                                     Schema::MirrorGroup, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE>;
template class GroupDriveAssociation<Interface::StorageMod::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE,
                                     Schema::ParityGroup, Interface::StorageMod::ParityGroup::ASSOCIATION_DATA_DRIVE>;

Core::OperationReturn AssociationStorageSystemPhysicalDrive::Visit(Core::Device* device)
{
    UnassignedDrivePredicate predicate(Interface::StorageMod::StorageSystem::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE);
    return associate(device, predicate, ownerOf(device));
}

Common::shared_ptr<Core::Filter> AssociationStorageSystemPhysicalDrive::pFilterImpl() const
{
    // The group associations above do not override this and keep the inherited filter.
    return newFilter<FilterControllerStatus>();
}

}  // namespace Operations
