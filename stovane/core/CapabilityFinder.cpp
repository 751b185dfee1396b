/*
 * Searches one level of a capability tree for nodes whose attributes hold the required values.
 * Criteria are collected first; a search then tests the root's children in order, without
 * descending further.
 */
#include "core/CapabilityFinder.h"

namespace Core {

CapabilityFinder::CapabilityFinder(const Common::shared_ptr<Capability>& root) : m_root(root) {}

void CapabilityFinder::AddCriterion(const Attribute& criterion)
{
    m_criteria.insert(criterion);
}

Common::shared_ptr<Capability> CapabilityFinder::Find()
{
    Common::list<Common::shared_ptr<Capability>> found;
    pFindImpl(found);
    // All matches are collected before the first is taken; an empty root leaves the list empty.
    return found.empty() ? Common::shared_ptr<Capability>() : *found.begin();
}

void CapabilityFinder::pFindImpl(Common::list<Common::shared_ptr<Capability>>& found)
{
    if (!m_root) {
        return;
    }
    for (Capability::Position child = m_root->BeginCapability(); child != m_root->EndCapability(); ++child) {
        if (Matches(*child)) {
            found.push_back(*child);
        }
    }
}

bool CapabilityFinder::Matches(const Common::shared_ptr<Capability>& node) const
{
    // Without criteria the loop never runs and each node matches.
    for (const Attribute& criterion : m_criteria) {
        if (!node->HasAttributeAndIs(criterion.first, criterion.second.toString())) {
            return false;
        }
    }
    return true;
}

}  // namespace Core
