#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceAssociationOperation.h"
#include "core/OperationReturn.h"

namespace Operations {

// The shape every association operation shares: the association base built with the type of
// its targets, and the operation's name. A class adds its visit, its predicates and, where
// it has one, its filter.
template <const char* Name, const char* TargetType>
class AssociationOperation : public Core::DeviceAssociationOperation {
public:
    AssociationOperation() : Core::DeviceAssociationOperation(Common::string(TargetType)) {}

protected:
    Common::string pNameImpl() const override { return Common::string(Name); }

    // Links the visited device with every target below the root that the predicate accepts;
    // an empty root stands for the root of the tree. Always a success.
    Core::OperationReturn associate(Core::Device* visited, AssociationPredicate& predicate,
                                    Common::shared_ptr<Core::Device> root)
    {
        AssociateDevices(visited->GetSharedPtr(), predicate, root);
        return Core::OperationReturn();
    }

    Core::OperationReturn associateAll(Core::Device* visited, const PredicateList& predicates,
                                       Common::shared_ptr<Core::Device> root)
    {
        AssociateDevicesFromRoot(visited->GetSharedPtr(), predicates, root);
        return Core::OperationReturn();
    }
};

using AssociationPredicate = Core::DeviceAssociationOperation::AssociationPredicate;
inline constexpr std::uint32_t LINK_VISITED = AssociationPredicate::DIRECTION_ON_SOURCE;
inline constexpr std::uint32_t LINK_BOTH =
    AssociationPredicate::DIRECTION_ON_SOURCE | AssociationPredicate::DIRECTION_ON_TARGET;

// The owning controller of the device itself: its storage system, else its array controller.
Common::shared_ptr<Core::Device> ownerOf(Core::Device* device);

}  // namespace Operations
