/*
 * Holds one mode number and a map of named texts, and answers questions about both. The mode
 * checks compare m_mode with the two known modes. GetAttribute and HasAttribute both go through
 * FindAttribute, where the end position stands for an absent name.
 */
#include "core/OperationContext.h"

namespace Core {

const Common::string OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID("ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID");

OperationContext::OperationContext(std::int32_t mode) : m_mode(mode) {}

void OperationContext::SetMode(std::int32_t mode)
{
    m_mode = mode;
}

bool OperationContext::IsActive() const
{
    // Any mode other than 1 or 2, such as 0, is stored as given and counts as neither active nor a
    // re-enumeration.
    return m_mode == MODE_NORMAL || m_mode == MODE_REENUMERATION;
}

bool OperationContext::IsReenumeration() const
{
    return m_mode == MODE_REENUMERATION;
}

void OperationContext::SetAttribute(const Common::string& name, const Common::string& value)
{
    m_attributes.insert(Common::pair<Common::string, Common::string>(name, value));
}

// A plain walk: the default context is read from several threads, so reads write nothing.
OperationContext::Position OperationContext::FindAttribute(const Common::string& name) const
{
    Position position = m_attributes.begin();
    while (position != m_attributes.end() && !(position->first == name)) {
        ++position;
    }
    return position;
}

Common::string OperationContext::GetAttribute(const Common::string& name) const
{
    Position found = FindAttribute(name);
    // An absent name and a name stored with an empty text give the same answer here; HasAttribute
    // tells them apart.
    return found == m_attributes.end() ? Common::string() : found->second;
}

bool OperationContext::HasAttribute(const Common::string& name) const
{
    return FindAttribute(name) != m_attributes.end();
}

}  // namespace Core
