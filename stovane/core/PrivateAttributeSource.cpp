/*
 * Gives the private attributes of a device their storage by handing each call on to a
 * NamedValueStore. The lookups share FindPrivateAttribute and treat the end position as "absent".
 */
#include "core/PrivateAttributeSource.h"

namespace Core {

void PrivateAttributeSource::PublishPrivateAttribute(const PrivateAttribute& attribute)
{
    // A name already present keeps its entry and gets the new value, so positions held by callers
    // stay valid.
    m_privateAttributes.Insert(attribute);
}

void PrivateAttributeSource::UnpublishPrivateAttribute(const Common::string& name)
{
    m_privateAttributes.Erase(name);
}

PrivateAttributeSource::Position PrivateAttributeSource::FindPrivateAttribute(NameView name) const
{
    return m_privateAttributes.Find(name);
}

bool PrivateAttributeSource::HasPrivateAttribute(NameView name) const
{
    return FindPrivateAttribute(name) != EndPrivateAttribute();
}

Common::Any PrivateAttributeSource::GetPrivateValue(NameView name) const
{
    Position found = FindPrivateAttribute(name);
    // An empty Any can also be a stored value; HasPrivateAttribute tells the two cases apart.
    return found == EndPrivateAttribute() ? Common::Any() : found->second;
}

bool PrivateAttributeSource::HasPrivateAttributeAndIs(NameView name, NameView text) const
{
    Position found = FindPrivateAttribute(name);
    // An absent attribute never matches, not even an empty text.
    return found != EndPrivateAttribute() && found->second.toString().view() == text.view();
}

PrivateAttributeSource::Position PrivateAttributeSource::BeginPrivateAttribute() const
{
    return m_privateAttributes.begin();
}

PrivateAttributeSource::Position PrivateAttributeSource::EndPrivateAttribute() const
{
    return m_privateAttributes.end();
}

void PrivateAttributeSource::PublishPrivateAttributesTo(PrivateAttributeSubscriber& subscriber) const
{
    // The subscriber must not remove the entry it is being given from this store, because the loop
    // still steps on from that entry.
    for (Position position = BeginPrivateAttribute(); position != EndPrivateAttribute(); ++position) {
        subscriber.PublishPrivateAttribute(*position);
    }
}

void PrivateAttributeSource::ClearPrivateAttributes()
{
    m_privateAttributes.Clear();
}

}  // namespace Core
