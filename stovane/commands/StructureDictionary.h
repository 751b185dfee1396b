#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// The payload-structure dictionary: every controller payload structure by name, member by
// member (name, type name, offset, size). Filled once at start-up from the payload layouts and
// only read afterwards, without locks; records are never changed or removed, so pointers to
// their names stay valid for the life of the process.

// Names are compared and stored in at most this many characters; a name of this length or
// more is stored without a terminator.
inline constexpr std::uint32_t STRUCTURE_NAME_LENGTH = 64;

struct StructureInstance {
    char name[STRUCTURE_NAME_LENGTH];
    // 0 from registration until the size is set.
    std::uint32_t size;
};

struct MemberInstance {
    // Position of the owning structure's record.
    std::uint32_t structureIndex;
    char name[STRUCTURE_NAME_LENGTH];
    std::uint32_t offset;
    // All elements of an array.
    std::uint32_t size;
    // "BYTE", "WORD", "DWORD", "QWORD", "char", "RESERVED", a structure name or
    // "SCSI_DEVICE_INFO", followed by " []" for an array.
    char typeName[STRUCTURE_NAME_LENGTH];
};

// Two fixed tables of records. An addition beyond a table's capacity is refused and logged.
class StructureDictionary {
public:
    static constexpr std::uint32_t MAX_STRUCTURES = 256;
    static constexpr std::uint32_t MAX_MEMBERS = 1280;
    // The result of a lookup that finds nothing.
    static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFFu;

    StructureDictionary() = default;
    // The name index points into the records: a dictionary is never copied.
    StructureDictionary(const StructureDictionary&) = delete;
    StructureDictionary& operator=(const StructureDictionary&) = delete;

    // Appends a structure record of size 0; false when the table is full.
    bool addStructure(const char* name);
    // Appends a member of the first structure of that name; false when there is no such
    // structure or the table is full. A "VT_" anywhere in the type name drops the type
    // name's first three characters.
    bool addMember(const char* structureName, const char* memberName, std::uint32_t offset,
                   std::uint32_t size, const char* typeName);
    // Sets the size of the first structure of that name; false when there is none.
    bool setStructureSize(const char* name, std::uint32_t size);

    // Position of the first structure record of that name, or NOT_FOUND.
    std::uint32_t findStructure(const char* name) const;
    // Position of the first member record of that structure and name, or NOT_FOUND.
    std::uint32_t findMember(std::uint32_t structureIndex, const char* name) const;

    // Positions of the member records of the structure, in table order.
    const std::vector<std::uint32_t>& membersOf(std::uint32_t structureIndex) const
    {
        return memberIndexes[structureIndex];
    }

    std::uint32_t structureCount() const { return structureInstanceCount; }
    std::uint32_t memberCount() const { return memberInstanceCount; }
    // Positions below the counts.
    const StructureInstance& structure(std::uint32_t index) const { return structureInstances[index]; }
    const MemberInstance& member(std::uint32_t index) const { return memberInstances[index]; }

private:
    std::array<StructureInstance, MAX_STRUCTURES> structureInstances{};
    std::uint32_t structureInstanceCount = 0;
    std::array<MemberInstance, MAX_MEMBERS> memberInstances{};
    std::uint32_t memberInstanceCount = 0;
    // Kept as the records are added, so that a lookup walks one structure's members only and
    // finds a structure without comparing every name: the first structure of each name, and
    // the members of each structure.
    std::unordered_map<std::string_view, std::uint32_t> firstStructureNamed;
    std::array<std::vector<std::uint32_t>, MAX_STRUCTURES> memberIndexes;
};

// The process-wide dictionary that the start-up fills and the structure views read.
StructureDictionary& structureDictionary();

// The start-up entries, each working on the process-wide dictionary.
void addStructureInstance(const char* name);
void addMemberInstance(const char* structureName, const char* memberName, const std::uint32_t* offset,
                       const std::uint32_t* size, const char* typeName);
void setStructureSize(const char* name, const std::uint32_t* size);

// The controller command module's start-up: stores the command-profiling switch and fills the
// dictionary from the payload layouts, in index order. The dictionary is filled by the first
// call only; a later call just stores the switch. A null switch counts as false.
void initializeStructureDictionary(const bool* enableProfiling);
