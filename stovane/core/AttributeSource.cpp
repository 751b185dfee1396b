/*
 * Keeps named values in a NamedValueStore and answers lookups by name, with the end position
 * standing for an absent name. The lookups all go through FindAttribute, and PublishAttributesTo
 * copies the whole store to another subscriber. The rule about empty values sits apart, in the
 * static function of AttributePublisher, and the store itself does not apply it.
 */
#include "core/AttributeSource.h"

namespace Core {

void AttributePublisher::PublishAttribute(AttributeSubscriber& subscriber, const Attribute& attribute, bool force)
{
    if (!force && attribute.second.toString().empty()) {
        return;
    }
    subscriber.PublishAttribute(attribute);
}

AttributeSource& AttributeSource::operator=(const AttributeSource& other)
{
    if (this != &other) {
        m_attributes = other.m_attributes;
    }
    return *this;
}

void AttributeSource::PublishAttribute(const Attribute& attribute)
{
    m_attributes.Insert(attribute);
}

void AttributeSource::UnpublishAttribute(const Common::string& name)
{
    m_attributes.Erase(name);
}

AttributeSource::Position AttributeSource::FindAttribute(NameView name) const
{
    return m_attributes.Find(name);
}

bool AttributeSource::HasAttribute(NameView name) const
{
    return FindAttribute(name) != EndAttribute();
}

// An empty result can mean an absent attribute or one with empty text; HasAttribute tells them
// apart.
Common::string AttributeSource::GetValueFor(NameView name) const
{
    Position found = FindAttribute(name);
    return found == EndAttribute() ? Common::string() : found->second.toString();
}

AttributeValue AttributeSource::GetValue(NameView name) const
{
    Position found = FindAttribute(name);
    return found == EndAttribute() ? AttributeValue() : found->second;
}

bool AttributeSource::HasAttributeAndIs(NameView name, NameView text) const
{
    Position found = FindAttribute(name);
    // Compares printed text, not held types. The temporary string lives to the end of this
    // expression, which keeps its view valid.
    return found != EndAttribute() && found->second.toString().view() == text.view();
}

AttributeSource::Position AttributeSource::BeginAttribute() const
{
    return m_attributes.begin();
}

AttributeSource::Position AttributeSource::EndAttribute() const
{
    return m_attributes.end();
}

void AttributeSource::PublishAttributesTo(AttributeSubscriber& subscriber) const
{
    for (Position position = BeginAttribute(); position != EndAttribute(); ++position) {
        // Calls the subscriber directly, past AttributePublisher's rule, which would drop the
        // empty values.
        subscriber.PublishAttribute(*position);
    }
}

void AttributeSource::ClearAttributes()
{
    m_attributes.Clear();
}

}  // namespace Core
