/*
 * Links the visited array with the physical drives whose device numbers are set in its data, spare
 * or transient data map. One predicate class serves all three roles: each instance pairs an
 * association name with the getter of the map to test. The three are handed over together, with
 * the owning controller as the root of the search.
 */
#include "operations/discovery/AssociationArrayPhysicalDrive.h"

#include "schema/Array.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;

using MapOfArray = const PhysicalDriveMap& (Schema::Array::*)() const;

// Accepts the drives whose device numbers are set in one of the array's maps.
class DriveRolePredicate : public AssociationPredicate {
public:
    DriveRolePredicate(const char* association, MapOfArray map)
        : AssociationPredicate(Common::string(association), LINK_BOTH), m_map(map)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        const auto* array = dynamic_cast<const Schema::Array*>(source.get());
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        // A source that is not an array or a candidate that is not a physical drive casts to null
        // and is refused before a map is read.
        return array != nullptr && drive != nullptr && (array->*m_map)().isDriveSet(drive->getDeviceNumber());
    }

private:
    MapOfArray m_map;
};

}  // namespace

Core::OperationReturn AssociationArrayPhysicalDrive::Visit(Core::Device* device)
{
    DriveRolePredicate data(ArrayNames::ASSOCIATION_DATA_DRIVE, &Schema::Array::getDataDriveMap);
    DriveRolePredicate spares(ArrayNames::ASSOCIATION_SPARE_DRIVE, &Schema::Array::getSpareDriveMap);
    DriveRolePredicate transient(ArrayNames::ASSOCIATION_TRANSIENT_DATA_DRIVE, &Schema::Array::getTransientDataDriveMap);
    PredicateList predicates;
    predicates.push_back(&data);
    predicates.push_back(&spares);
    predicates.push_back(&transient);
    return associateAll(device, predicates, ownerOf(device));
}

}  // namespace Operations
