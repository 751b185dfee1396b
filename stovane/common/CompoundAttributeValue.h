#pragma once

#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/String.h"

#include <cstddef>

// Separates the members of a compound attribute value.
inline constexpr const char* COMPOUND_ATTRIBUTE_VALUE_DELIMITER = "*-*";

namespace Common {

// A set of texts held in one attribute value, separated by COMPOUND_ATTRIBUTE_VALUE_DELIMITER.
// Members keep their insertion order; members are compared case-sensitively. A trailing
// delimiter stands for a trailing empty member, so joining and parsing are inverse for members
// that do not contain the delimiter.
class CompoundAttributeValue {
public:
    using Members = Common::list<Common::string, Common::DefaultAllocator>;
    using iterator = Members::iterator;
    using const_iterator = Members::const_iterator;

    explicit CompoundAttributeValue(bool allowDuplicates);
    CompoundAttributeValue(const Common::string& compound, bool allowDuplicates);

    // Splits a compound text and adds each member.
    void parse(const Common::string& compound);
    // Appends the member, unless duplicates are not allowed and it is already present.
    void add(const Common::string& member);
    // Adds every member of the other set in its order, under this set's duplicate rule.
    void add(const CompoundAttributeValue& other);
    void addCompound(const Common::string& compound);
    // Removes every member equal to a member of the other set.
    void remove(const CompoundAttributeValue& other);
    void removeCompound(const Common::string& compound);
    bool contains(const Common::string& member) const;
    // Equal sizes, and every member of this set is contained in the other.
    bool operator==(const CompoundAttributeValue& other) const;
    std::size_t size() const;
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    void clear();
    // The members joined by the delimiter; an empty delimiter means
    // COMPOUND_ATTRIBUTE_VALUE_DELIMITER.
    Common::string join(const Common::string& delimiter) const;

private:
    Members m_members;
    bool m_allowDuplicates;
};

} // namespace Common
