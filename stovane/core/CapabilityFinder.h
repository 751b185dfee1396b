#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Capability.h"

namespace Core {

// Searches the direct children of one capability node by attribute criteria.
class CapabilityFinder {
public:
    explicit CapabilityFinder(const Common::shared_ptr<Capability>& root);

    // Adds the criterion, or replaces the required value of one with the same name.
    void AddCriterion(const Attribute& criterion);
    // The first direct child of the root that meets every criterion; empty when none does.
    Common::shared_ptr<Capability> Find();
    // Appends every direct child of the root that meets every criterion, in child order.
    void pFindImpl(Common::list<Common::shared_ptr<Capability>>& found);
    bool Matches(const Common::shared_ptr<Capability>& node) const;

private:
    Common::shared_ptr<Capability> m_root;
    Common::map<Common::string, AttributeValue> m_criteria;
};

}  // namespace Core
