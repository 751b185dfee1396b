/*
 * Links a spare with the data drives it currently stands in for. The filter lets through only
 * spares whose owning controller has logical drives. The visit then gathers the active-spare maps
 * of those logical drives into one table, and the predicate looks up each candidate's number
 * there. Table and search both start from the same owner.
 */
#include "operations/discovery/AssociationPhysicalDrivePhysicalDrive.h"

#include <map>
#include <set>

#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "common/NumberParsing.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/DiscoverOperation.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
using ActiveSpareMap = Common::map<unsigned short, unsigned short, Common::DefaultAllocator>;
// Spare number -> the numbers of the drives it stands in for.
using StandIns = std::map<std::uint16_t, std::set<std::uint16_t>>;

class AssociationPhysicalDrivePhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        const Common::shared_ptr<Core::Device> owner = ownerOf(device.get());
        // This check precedes the one on the drive type, so any drive under a controller without
        // logical drives, spare or not, gets the reason "not configured". A missing owner is
        // answered the same way.
        if (!owner || decimalAttribute(*owner, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT) == 0) {
            return unavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
        }
        if (!hasType(*device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) ||
            !device->HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
            return notApplicable();
        }
        return Core::FilterReturn();
    }
};

// Read once per visit: the active-spare maps of every logical drive under the controller.
StandIns standInsOf(const Common::shared_ptr<Core::Device>& owner)
{
    StandIns standIns;
    for (const Common::shared_ptr<Core::Device>& logicalDrive :
         findAllOfType(owner, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        const Common::Any value = logicalDrive->GetPrivateValue(Interface::StorageMod::LogicalDrive::ATTR_NAME_ACTIVE_SPARE_FOR_LIST);
        const ActiveSpareMap* map = value.get<ActiveSpareMap>();
        // A logical drive whose value does not hold exactly this map type adds nothing, and the
        // others still count.
        if (map == nullptr) {
            continue;
        }
        for (const auto& entry : *map) {
            // Several logical drives can name the same spare. Entries 9 to 3, 9 to 3 and 9 to 4
            // end as 9 with the set {3, 4}, as the set drops the repeat.
            standIns[entry.first].insert(entry.second);
        }
    }
    return standIns;
}

// False means that the drive has no number attribute; the number is then left as the caller set
// it.
bool deviceNumber(const Core::Device& drive, std::uint16_t& number)
{
    if (!drive.HasAttribute(Drive::ATTR_NAME_DEVICE_NUMBER)) {
        return false;
    }
    Common::parseNumber(number, drive.GetValueFor(Drive::ATTR_NAME_DEVICE_NUMBER));
    return true;
}

class ActiveSparePredicate : public AssociationPredicate {
public:
    explicit ActiveSparePredicate(StandIns standIns)
        : AssociationPredicate(Common::string(Drive::ASSOCIATION_ACTIVE_SPARE), LINK_BOTH), m_standIns(std::move(standIns))
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        std::uint16_t spare = 0;
        std::uint16_t replaced = 0;
        // The roles are fixed: the source must be the spare and the candidate the data drive. The
        // numbers are parsed last, once both types match.
        if (source.get() == candidate.get() ||
            !source->HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE) ||
            !candidate->HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA) ||
            !deviceNumber(*source, spare) || !deviceNumber(*candidate, replaced)) {
            return false;
        }
        const auto found = m_standIns.find(spare);
        return found != m_standIns.end() && found->second.count(replaced) != 0;
    }

private:
    // The predicate owns its table, so testing a candidate reads no logical drive again.
    StandIns m_standIns;
};

}  // namespace

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::Visit(Core::Device* device)
{
    const Common::shared_ptr<Core::Device> owner = ownerOf(device);
    ActiveSparePredicate predicate(standInsOf(owner));
    PredicateList predicates;
    predicates.push_back(&predicate);
    return associateAll(device, predicates, owner);
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const
{
    return newFilter<AssociationPhysicalDrivePhysicalDriveFilter>();
}

}  // namespace Operations
