#include "commands/StructureDictionary.h"

#include "commands/PayloadLayouts.h"
#include "common/DebugLog.h"
#include "transport/CommandProfiling.h"

#include <cstring>

namespace {

// Copies at most STRUCTURE_NAME_LENGTH characters and fills the rest with NUL characters.
void storeName(char (&field)[STRUCTURE_NAME_LENGTH], const char* text)
{
    const std::size_t length = strnlen(text, STRUCTURE_NAME_LENGTH);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, STRUCTURE_NAME_LENGTH - length);
}

bool sameName(const char (&field)[STRUCTURE_NAME_LENGTH], const char* text)
{
    return std::strncmp(field, text, STRUCTURE_NAME_LENGTH) == 0;
}

// A name as it is compared: up to its end, at most STRUCTURE_NAME_LENGTH characters.
std::string_view comparedName(const char* text)
{
    return std::string_view(text, strnlen(text, STRUCTURE_NAME_LENGTH));
}

// The start-up data writes the basic types as "VT_BYTE", "VT_DWORD []" and so on.
const char* storedTypeName(const char* typeName)
{
    return std::strstr(typeName, "VT_") != nullptr ? typeName + 3 : typeName;
}

template <class Structure>
void registerLayout()
{
    using Layout = PayloadLayout::Layout<Structure>;
    addStructureInstance(Layout::name);
    for (const PayloadLayout::MemberLayout& member : Layout::members) {
        addMemberInstance(Layout::name, member.name, &member.offset, &member.size, member.typeName);
    }
    setStructureSize(Layout::name, &Layout::size);
}

void fillDictionary()
{
#define REGISTER_PAYLOAD_LAYOUT(NAME) registerLayout<NAME>();
    PAYLOAD_STRUCTURE_INDEX(REGISTER_PAYLOAD_LAYOUT)
#undef REGISTER_PAYLOAD_LAYOUT
}

} // namespace

bool StructureDictionary::addStructure(const char* name)
{
    if (structureInstanceCount == MAX_STRUCTURES) {
        Common::DebugLog().printf("Structure dictionary full: structure %.64s not added", name);
        return false;
    }
    StructureInstance& record = structureInstances[structureInstanceCount];
    storeName(record.name, name);
    record.size = 0;
    firstStructureNamed.emplace(comparedName(record.name), structureInstanceCount);
    ++structureInstanceCount;
    return true;
}

bool StructureDictionary::addMember(const char* structureName, const char* memberName, std::uint32_t offset,
                                    std::uint32_t size, const char* typeName)
{
    const std::uint32_t structureIndex = findStructure(structureName);
    if (structureIndex == NOT_FOUND) {
        return false;
    }
    if (memberInstanceCount == MAX_MEMBERS) {
        Common::DebugLog().printf("Structure dictionary full: member %.64s of %.64s not added", memberName,
                                  structureName);
        return false;
    }
    MemberInstance& record = memberInstances[memberInstanceCount];
    record.structureIndex = structureIndex;
    storeName(record.name, memberName);
    record.offset = offset;
    record.size = size;
    storeName(record.typeName, storedTypeName(typeName));
    memberIndexes[structureIndex].push_back(memberInstanceCount);
    ++memberInstanceCount;
    return true;
}

bool StructureDictionary::setStructureSize(const char* name, std::uint32_t size)
{
    const std::uint32_t index = findStructure(name);
    if (index == NOT_FOUND) {
        return false;
    }
    structureInstances[index].size = size;
    return true;
}

std::uint32_t StructureDictionary::findStructure(const char* name) const
{
    const auto found = firstStructureNamed.find(comparedName(name));
    return found == firstStructureNamed.end() ? NOT_FOUND : found->second;
}

std::uint32_t StructureDictionary::findMember(std::uint32_t structureIndex, const char* name) const
{
    if (structureIndex >= structureInstanceCount) {
        return NOT_FOUND;
    }
    for (const std::uint32_t index : memberIndexes[structureIndex]) {
        if (sameName(memberInstances[index].name, name)) {
            return index;
        }
    }
    return NOT_FOUND;
}

StructureDictionary& structureDictionary()
{
    static StructureDictionary dictionary;
    return dictionary;
}

void addStructureInstance(const char* name)
{
    structureDictionary().addStructure(name);
}

void addMemberInstance(const char* structureName, const char* memberName, const std::uint32_t* offset,
                       const std::uint32_t* size, const char* typeName)
{
    structureDictionary().addMember(structureName, memberName, *offset, *size, typeName);
}

void setStructureSize(const char* name, const std::uint32_t* size)
{
    structureDictionary().setStructureSize(name, *size);
}

void initializeStructureDictionary(const bool* enableProfiling)
{
    Interface::CommandMod::m_enableProfiling = enableProfiling != nullptr && *enableProfiling;
    if (structureDictionary().structureCount() != 0) {
        return;
    }
    fillDictionary();
}
