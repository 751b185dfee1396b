#include "core/PrivateAttributeSource.h"

namespace Core {

void PrivateAttributeSource::PublishPrivateAttribute(const PrivateAttribute& attribute)
{
    m_privateAttributes.insert(attribute);
}

void PrivateAttributeSource::UnpublishPrivateAttribute(const Common::string& name)
{
    Position found = FindPrivateAttribute(name);
    if (found != EndPrivateAttribute()) {
        m_privateAttributes.erase(found);
    }
}

// A plain walk: lookups leave the store untouched, so concurrent readers are safe.
PrivateAttributeSource::Position PrivateAttributeSource::FindPrivateAttribute(const Common::string& name) const
{
    Position position = BeginPrivateAttribute();
    while (position != EndPrivateAttribute() && !(position->first == name)) {
        ++position;
    }
    return position;
}

bool PrivateAttributeSource::HasPrivateAttribute(const Common::string& name) const
{
    return FindPrivateAttribute(name) != EndPrivateAttribute();
}

Common::Any PrivateAttributeSource::GetPrivateValue(const Common::string& name) const
{
    Position found = FindPrivateAttribute(name);
    return found == EndPrivateAttribute() ? Common::Any() : found->second;
}

bool PrivateAttributeSource::HasPrivateAttributeAndIs(const Common::string& name, const Common::string& text) const
{
    Position found = FindPrivateAttribute(name);
    return found != EndPrivateAttribute() && found->second.toString() == text;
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
    for (Position position = BeginPrivateAttribute(); position != EndPrivateAttribute(); ++position) {
        subscriber.PublishPrivateAttribute(*position);
    }
}

void PrivateAttributeSource::ClearPrivateAttributes()
{
    m_privateAttributes.clear();
}

}  // namespace Core
