#pragma once

#include "common/List.h"
#include "common/String.h"

#include <cstdint>

struct MemberInstance;

// A payload buffer read as one structure of the payload-structure dictionary, member by
// member. The view owns nothing; the buffer must hold at least the structure's size. A view
// on a name that the dictionary does not hold is bound to nothing: it has size 0 and no
// members, so it never touches the buffer.
class StructureView {
public:
    StructureView(const char* structureName, unsigned char* buffer);

    std::uint32_t getStructureSize() const;
    // The member names in ascending offset; they point into the dictionary and stay valid for
    // the life of the process.
    Common::list<const char*> getMembers() const;
    // The member's type name ("[unknown]" for a type that has neither a proxy nor a
    // structure), size and offset, and whether its element type is a structure. A member that
    // the structure does not have leaves all four outputs as they were.
    void getMemberInfo(const char* memberName, Common::string& typeName, std::uint32_t& size,
                       std::uint32_t& offset, bool& isStructure) const;
    // The member's value as text; the empty text for a member that the structure does not have.
    Common::string getMemberValueString(const char* memberName) const;
    // Writes the member's bytes from the text; false, with the buffer unchanged, for a member
    // that the structure does not have or a text that is not a value of the member.
    bool setMemberValueString(const char* memberName, const Common::string& text);

private:
    const MemberInstance* findMember(const char* memberName) const;

    std::uint32_t m_structureIndex;
    unsigned char* m_buffer;
};
