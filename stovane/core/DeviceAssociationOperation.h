#pragma once

#include <cstdint>

#include "common/GlobalStaticAllocator.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"

namespace Core {

class Device;

// Marks the producers of associations.
class DeviceAssociationPublisher {
public:
    virtual ~DeviceAssociationPublisher() = default;
};

// Base of the association operations: links the visited device to the devices of one
// target type that a predicate selects.
class DeviceAssociationOperation : public DeviceOperation, public DeviceAssociationPublisher {
public:
    // Decides which candidates to link, and where the link is published.
    class AssociationPredicate : public Common::GlobalStaticAllocator {
    public:
        // Direction bits.
        static constexpr std::uint32_t DIRECTION_ON_TARGET = 1;
        static constexpr std::uint32_t DIRECTION_ON_SOURCE = 2;

        AssociationPredicate(const Common::string& name, std::uint32_t direction);
        AssociationPredicate(const AssociationPredicate&) = delete;
        AssociationPredicate& operator=(const AssociationPredicate&) = delete;
        virtual ~AssociationPredicate() = default;

        virtual bool IsAssociated(Common::shared_ptr<Device> source, Common::shared_ptr<Device> candidate) = 0;

        Common::string GetName() const;
        std::uint32_t GetDirection() const;

    private:
        Common::string m_name;
        std::uint32_t m_direction;
    };

    using PredicateList = Common::list<AssociationPredicate*>;

    explicit DeviceAssociationOperation(const Common::string& targetType);
    ~DeviceAssociationOperation() override = default;

    // Links the source to every device of the target type at or below the search root
    // that the predicate selects; answers the number of publish requests. An empty search
    // root is first replaced by the root of the source's tree; when there is none, nothing
    // is searched and the count is 0.
    std::uint32_t AssociateDevices(Common::shared_ptr<Device> source, AssociationPredicate& predicate,
                                   Common::shared_ptr<Device>& searchRoot);
    // The same for each predicate in turn; answers the sum.
    std::uint32_t AssociateDevicesFromRoot(Common::shared_ptr<Device> source, const PredicateList& predicates,
                                           Common::shared_ptr<Device>& searchRoot);
    // Makes the device own an association of the name that lists the other device once.
    static void PublishAssociation(const Common::string& name, const Common::shared_ptr<Device>& device,
                                   const Common::shared_ptr<Device>& other);

protected:
    int pTypeImpl() const override;

private:
    // The association flag words of every association operation.
    static constexpr std::uint32_t ASSOCIATION_FLAGS = FLAG_DISCOVER_PASS | FLAG_ASSOCIATION_PASS;

    std::uint32_t AssociateCandidates(const Common::shared_ptr<Device>& source, AssociationPredicate& predicate,
                                      const Common::shared_ptr<Device>& searchRoot);

    Common::string m_targetType;
};

}  // namespace Core
