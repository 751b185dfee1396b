/*
 * Builds the trees that describe an operation's arguments and keeps older duplicates of a value
 * out of an argument's list. A class node receives its argument's name in its constructor, while
 * an instance starts with its value under a provisional attribute. Publishing the instance into a
 * class moves that value under the argument's name, so the class has to be complete before its
 * instances arrive.
 */
#include "core/Capability.h"

#include "interface/MAVEModNames.h"

namespace Names = Interface::MAVEMod::Capability;

namespace Core {

Capability::Capability() : Capability(Names::ATTR_NAME_CAPABILITY) {}

Capability::Capability(const char* type) : m_type(type) {}

Common::string Capability::GetType() const
{
    return m_type;
}

Capability::Position Capability::BeginCapability()
{
    return m_capabilities.begin();
}

Capability::Position Capability::EndCapability()
{
    return m_capabilities.end();
}

void Capability::PublishCapability(const Common::shared_ptr<Capability>& capability)
{
    // Only an instance going into a class is rekeyed; other pairings, such as a class under a
    // plain node, are appended as they are.
    if (m_type == Names::ATTR_NAME_CAPABILITY_CLASS && capability->m_type == Names::ATTR_NAME_CAPABILITY_INSTANCE) {
        KeyInstance(*capability);
    }
    m_capabilities.push_back(capability);
}

// With children 8 and 16, publishing another 8 drops the old one and the caller then appends the
// new, leaving 16, 8. The sweep has to run before the append, or the new node would match its own
// value and be erased.
void Capability::KeyInstance(Capability& instance)
{
    const Common::string key = GetValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME);
    const Common::string value = instance.GetValueFor(Names::ATTR_NAME_CAPABILITY_INSTANCE);
    instance.AttributeSource::PublishAttribute(Attribute(key, AttributeValue(value)));
    instance.UnpublishAttribute(Names::ATTR_NAME_CAPABILITY_INSTANCE);
    Position child = m_capabilities.begin();
    while (child != m_capabilities.end()) {
        // Erasing already yields the following position, so only a kept child is stepped over.
        child = (*child)->GetValueFor(key) == value ? m_capabilities.erase(child) : std::next(child);
    }
}

void Capability::UnpublishCapability(const Common::shared_ptr<Capability>& capability)
{
    for (Position child = m_capabilities.begin(); child != m_capabilities.end(); ++child) {
        if (child->get() == capability.get()) {
            m_capabilities.erase(child);
            return;
        }
    }
}

}  // namespace Core

CapabilityClass::CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                                 const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                                 const Core::AttributeValue& instanceRange)
    : Core::Capability(Names::ATTR_NAME_CAPABILITY_CLASS)
{
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_ATTRIBUTE_NAME, attributeName));
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_INSTANCE_TYPE, instanceType));
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_CARDINALITY, cardinality));
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_ACTION, action));
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_INSTANCE_RANGE, instanceRange));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault, const bool& isCurrent)
    : Core::Capability(Names::ATTR_NAME_CAPABILITY_INSTANCE)
{
    AttributeSource::PublishAttribute(Core::Attribute(Names::ATTR_NAME_CAPABILITY_INSTANCE, value));
    // A false flag writes no attribute, so a value that is neither current nor default carries its
    // value alone.
    if (isCurrent) {
        AttributeSource::PublishAttribute(
            Core::Attribute(Names::ATTR_NAME_CURRENT_VALUE, Core::AttributeValue(Names::ATTR_VALUE_CURRENT_VALUE_TRUE)));
    }
    if (isDefault) {
        AttributeSource::PublishAttribute(
            Core::Attribute(Names::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Names::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
    }
}
