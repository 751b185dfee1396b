/*
 * Implements the tree of named nodes with metadata that the report writers walk. Parents hold
 * their children by shared pointer, while a child has only a plain back pointer, which does not
 * keep the parent alive. AddProperty is the call that sets up both directions; AddChild alone
 * leaves the back pointer unset.
 */
#include "diagnostics/report/Property.h"

#include <utility>
#include <vector>

#include "diagnostics/report/ReportVocabulary.h"

namespace QVYUDCOMMON {

namespace Vocabulary = ReportVocabulary;

PropertyPtr PropertyFactory::sm_pRoot;

Property::Property(const Common::string& name) : m_name(sharedText(name)) {}

PropertyIterator Property::BeginChild() const
{
    return PropertyIterator();
}

PropertyIterator Property::EndChild() const
{
    return PropertyIterator();
}

void Property::SortChildren(PropertyOrder) {}

bool Property::HasParent() const
{
    return m_pParent != nullptr;
}

// Call only when HasParent is true; the back pointer is not checked here.
PropertyPtr Property::GetParent() const
{
    return m_pParent->GetSharedPtr();
}

PropertyPtr Property::GetSharedPtr() const
{
    if (m_pParent == nullptr) {
        return PropertyFactory::GetRoot(Common::string());
    }
    // Searches the parent's list for the pointer that already owns this node, since a new shared
    // pointer made from this would be a second, independent owner.
    for (auto child = m_pParent->BeginChild(); child != m_pParent->EndChild(); ++child) {
        if (child->get() == this) {
            return *child;
        }
    }
    return PropertyPtr();
}

bool Property::AddChild(PropertyPtr)
{
    return false;
}

bool Property::AddProperty(const PropertyPtr& child)
{
    // The base class refuses children, so the back pointer is set only after the node has accepted
    // the child.
    if (!AddChild(child)) {
        return false;
    }
    child->m_pParent = this;
    return true;
}

Common::string Property::GetMetaData(const Common::string& key) const
{
    const auto entry = m_metaData.find(key);
    return entry == m_metaData.end() ? Common::string() : (*entry).second;
}

PropertyComposite::PropertyComposite(const Common::string& name) : Property(name) {}

bool PropertyComposite::AddChild(PropertyPtr child)
{
    m_children.push_back(child);
    return true;
}

void PropertyComposite::SortChildren(PropertyOrder order)
{
    // Bottom-up merge of runs; a merge takes the later run's child first only when the
    // order puts it before the earlier run's child.
    std::vector<PropertyList> runs;
    while (!m_children.empty()) {
        runs.emplace_back();
        runs.back().splice(runs.back().end(), m_children, m_children.begin());
    }
    const auto before = [order](const PropertyPtr& later, const PropertyPtr& earlier) { return order(later, earlier); };
    // With five children the runs merge as 0+1 and 2+3, then 0+2, then 0+4. A run without a
    // partner waits for a later round, and run 0 ends up with everything.
    for (std::size_t width = 1; width < runs.size(); width *= 2) {
        for (std::size_t first = 0; first + width < runs.size(); first += 2 * width) {
            runs[first].merge(runs[first + width], before);
        }
    }
    if (!runs.empty()) {
        m_children = std::move(runs.front());
    }
}

PropertyPtr PropertyFactory::GetRoot(const Common::string& name)
{
    // An empty name asks for the current root; a non-empty name always makes a new one and
    // replaces it.
    if (sm_pRoot && name.empty()) {
        return sm_pRoot;
    }
    sm_pRoot = PropertyPtr(new PropertyComposite(name));
    return sm_pRoot;
}

Common::string getPropertyDisplayValue(PropertyPtr property)
{
    const Common::string value = property->GetMetaData(Common::string(Vocabulary::KEY_VALUE));
    if (value.empty()) {
        return Common::string(Vocabulary::EMPTY_VALUE);
    }
    const Common::string meaning = property->GetMetaData(Common::string(Vocabulary::KEY_META_VALUE));
    if (meaning.empty()) {
        return value;
    }
    // Value "3" with meaning "OK" shows as "OK (3)". A meaning without a value is not shown.
    return meaning + " (" + value + ")";
}

} // namespace QVYUDCOMMON
