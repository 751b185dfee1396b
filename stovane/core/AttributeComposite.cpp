/*
 * Builds and copies nodes of a tree of named values and edits their child lists. A node owns its
 * list but shares the child objects in it, so a change inside a child is seen through each copy of
 * the parent, while adding or removing a child affects one copy alone.
 */
#include "core/AttributeComposite.h"

namespace Core {

AttributeComposite::AttributeComposite(const Common::string& name, const AttributeValue& value)
    : Attribute(name, value)
{
}

AttributeComposite::AttributeComposite(const Attribute& attribute) : Attribute(attribute) {}

AttributeComposite::AttributeComposite(const AttributeComposite& other)
    : Attribute(other), AttributeCompositeSubscriber(other), m_children(other.m_children)
{
}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other)
{
    if (this == &other) {
        return *this;
    }
    // Name and value are assigned one by one, and the list copy takes references to the same
    // children.
    first = other.first;
    second = other.second;
    m_children = other.m_children;
    return *this;
}

// The children go first, from first to last, then the value and the name.
AttributeComposite::~AttributeComposite()
{
    m_children.clear();
}

AttributeComposite::Position AttributeComposite::BeginAttribute()
{
    return m_children.begin();
}

AttributeComposite::Position AttributeComposite::EndAttribute()
{
    return m_children.end();
}

void AttributeComposite::PublishAttributeComposite(const Common::shared_ptr<AttributeComposite>& child)
{
    m_children.push_back(child);
}

AttributeComposite::Position AttributeComposite::UnpublishAttributeComposite(
    const Common::shared_ptr<AttributeComposite>& child)
{
    for (Position position = m_children.begin(); position != m_children.end(); ++position) {
        if (position->get() == child.get()) {
            // Returns at once because the erased position must not be advanced by the loop; a
            // second entry for the same object therefore stays.
            return m_children.erase(position);
        }
    }
    return m_children.end();
}

}  // namespace Core
