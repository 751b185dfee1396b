#include "common/CompoundAttributeValue.h"

#include <cstring>

namespace Common {

namespace {

const Common::size_type DELIMITER_LENGTH = static_cast<Common::size_type>(std::strlen(COMPOUND_ATTRIBUTE_VALUE_DELIMITER));

bool endsWithDelimiter(const Common::string& text)
{
    return text.size() >= DELIMITER_LENGTH
        && text.find(COMPOUND_ATTRIBUTE_VALUE_DELIMITER, text.size() - DELIMITER_LENGTH) != Common::npos;
}

} // namespace

CompoundAttributeValue::CompoundAttributeValue(bool allowDuplicates)
    : m_allowDuplicates(allowDuplicates)
{
}

CompoundAttributeValue::CompoundAttributeValue(const Common::string& compound, bool allowDuplicates)
    : m_allowDuplicates(allowDuplicates)
{
    parse(compound);
}

void CompoundAttributeValue::parse(const Common::string& compound)
{
    if (compound.empty())
        return;
    const bool finalEmptyMember = endsWithDelimiter(compound);
    const Common::string text = finalEmptyMember ? compound : compound + COMPOUND_ATTRIBUTE_VALUE_DELIMITER;
    Common::size_type position = 0;
    for (Common::size_type delimiter = text.find(COMPOUND_ATTRIBUTE_VALUE_DELIMITER, position);
         delimiter != Common::npos; delimiter = text.find(COMPOUND_ATTRIBUTE_VALUE_DELIMITER, position)) {
        add(text.substr(position, delimiter - position));
        position = delimiter + DELIMITER_LENGTH;
    }
    if (finalEmptyMember)
        add(Common::string());
}

void CompoundAttributeValue::add(const Common::string& member)
{
    if (!m_allowDuplicates && contains(member))
        return;
    m_members.push_back(member);
}

void CompoundAttributeValue::add(const CompoundAttributeValue& other)
{
    for (const Common::string& member : other)
        add(member);
}

void CompoundAttributeValue::addCompound(const Common::string& compound)
{
    add(CompoundAttributeValue(compound, true));
}

void CompoundAttributeValue::remove(const CompoundAttributeValue& other)
{
    for (const Common::string& doomed : other) {
        for (iterator member = m_members.begin(); member != m_members.end();) {
            if (*member == doomed)
                member = m_members.erase(member);
            else
                ++member;
        }
    }
}

void CompoundAttributeValue::removeCompound(const Common::string& compound)
{
    remove(CompoundAttributeValue(compound, false));
}

bool CompoundAttributeValue::contains(const Common::string& member) const
{
    for (const Common::string& present : m_members) {
        if (present == member)
            return true;
    }
    return false;
}

bool CompoundAttributeValue::operator==(const CompoundAttributeValue& other) const
{
    if (size() != other.size())
        return false;
    for (const Common::string& member : m_members) {
        if (!other.contains(member))
            return false;
    }
    return true;
}

std::size_t CompoundAttributeValue::size() const
{
    return m_members.size();
}

CompoundAttributeValue::iterator CompoundAttributeValue::begin()
{
    return m_members.begin();
}

CompoundAttributeValue::iterator CompoundAttributeValue::end()
{
    return m_members.end();
}

CompoundAttributeValue::const_iterator CompoundAttributeValue::begin() const
{
    return m_members.begin();
}

CompoundAttributeValue::const_iterator CompoundAttributeValue::end() const
{
    return m_members.end();
}

void CompoundAttributeValue::clear()
{
    m_members.clear();
}

Common::string CompoundAttributeValue::join(const Common::string& delimiter) const
{
    const Common::string separator = delimiter.empty() ? Common::string(COMPOUND_ATTRIBUTE_VALUE_DELIMITER) : delimiter;
    Common::string joined;
    for (const_iterator member = m_members.begin(); member != m_members.end(); ++member) {
        if (member != m_members.begin())
            joined += separator;
        joined += *member;
    }
    return joined;
}

} // namespace Common
