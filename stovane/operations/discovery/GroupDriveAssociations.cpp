#include "operations/discovery/GroupDriveAssociations.h"

#include "operations/discovery/ControllerAssociations.h"
#include "operations/topology/DiscoverOperation.h"
#include "operations/topology/SharedFilters.h"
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
        const auto* group = dynamic_cast<const Group*>(source.get());
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        if (group == nullptr || drive == nullptr) {
            return false;
        }
        for (std::uint16_t number : group->getDeviceNumbers()) {
            if (number == drive->getDeviceNumber()) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::Visit(Core::Device* device)
{
    GroupDrivePredicate<Schema::MirrorGroup> predicate(Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE);
    PredicateList predicates;
    predicates.push_back(&predicate);
    return associateAll(device, predicates, ownerOf(device));
}

Core::OperationReturn AssociationParityGroupPhysicalDrive::Visit(Core::Device* device)
{
    GroupDrivePredicate<Schema::ParityGroup> predicate(Interface::StorageMod::ParityGroup::ASSOCIATION_DATA_DRIVE);
    PredicateList predicates;
    predicates.push_back(&predicate);
    return associateAll(device, predicates, ownerOf(device));
}

Core::OperationReturn AssociationStorageSystemPhysicalDrive::Visit(Core::Device* device)
{
    UnassignedDrivePredicate predicate(Interface::StorageMod::StorageSystem::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE);
    return associate(device, predicate, ownerOf(device));
}

Common::shared_ptr<Core::Filter> AssociationStorageSystemPhysicalDrive::pFilterImpl() const
{
    return newFilter<FilterControllerStatus>();
}

}  // namespace Operations
