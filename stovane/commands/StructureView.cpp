#include "commands/StructureView.h"

#include "commands/StructureDictionary.h"
#include "commands/TypeProxy.h"
#include "commands/TypeProxyFactory.h"

#include <cstring>

namespace {

constexpr char ARRAY_SUFFIX[] = " []";
constexpr Common::size_type ARRAY_SUFFIX_LENGTH = sizeof(ARRAY_SUFFIX) - 1;

// The stored type name without " []".
Common::string elementTypeName(const Common::string& typeName)
{
    if (typeName.find(ARRAY_SUFFIX) == Common::npos) {
        return typeName;
    }
    return typeName.substr(0, typeName.size() - ARRAY_SUFFIX_LENGTH);
}

Common::string storedTypeName(const MemberInstance& member)
{
    return Common::string(member.typeName, static_cast<Common::size_type>(strnlen(member.typeName, STRUCTURE_NAME_LENGTH)));
}

} // namespace

StructureView::StructureView(const char* structureName, unsigned char* buffer)
    : m_structureIndex(structureDictionary().findStructure(structureName)), m_buffer(buffer)
{
}

std::uint32_t StructureView::getStructureSize() const
{
    if (m_structureIndex == StructureDictionary::NOT_FOUND) {
        return 0;
    }
    return structureDictionary().structure(m_structureIndex).size;
}

Common::list<const char*> StructureView::getMembers() const
{
    Common::list<const char*> names;
    if (m_structureIndex == StructureDictionary::NOT_FOUND) {
        return names;
    }
    const StructureDictionary& dictionary = structureDictionary();
    for (const std::uint32_t index : dictionary.membersOf(m_structureIndex)) {
        names.push_back(dictionary.member(index).name);
    }
    return names;
}

void StructureView::getMemberInfo(const char* memberName, Common::string& typeName, std::uint32_t& size,
                                  std::uint32_t& offset, bool& isStructure) const
{
    const MemberInstance* member = findMember(memberName);
    if (member == nullptr) {
        return;
    }
    const Common::string stored = storedTypeName(*member);
    const bool hasProxy = static_cast<bool>(TypeProxyFactory().getTypeProxy(stored));
    isStructure = structureDictionary().findStructure(elementTypeName(stored).c_str()) != StructureDictionary::NOT_FOUND;
    typeName = hasProxy || isStructure ? stored : Common::string(HexTypeProxy::UNKNOWN_TYPE_NAME);
    size = member->size;
    offset = member->offset;
}

Common::string StructureView::getMemberValueString(const char* memberName) const
{
    Common::string text;
    const MemberInstance* member = findMember(memberName);
    if (member == nullptr) {
        return text;
    }
    const unsigned char* bytes = m_buffer + member->offset;
    const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().getTypeProxy(storedTypeName(*member));
    if (proxy) {
        proxy->toString(bytes, member->size, text);
    } else {
        HexTypeProxy().toString(bytes, member->size, text);
    }
    return text;
}

bool StructureView::setMemberValueString(const char* memberName, const Common::string& text)
{
    const MemberInstance* member = findMember(memberName);
    if (member == nullptr) {
        return false;
    }
    unsigned char* bytes = m_buffer + member->offset;
    const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().getTypeProxy(storedTypeName(*member));
    if (proxy) {
        return proxy->fromString(bytes, member->size, text);
    }
    return HexTypeProxy().fromString(bytes, member->size, text);
}

const MemberInstance* StructureView::findMember(const char* memberName) const
{
    const StructureDictionary& dictionary = structureDictionary();
    const std::uint32_t index = dictionary.findMember(m_structureIndex, memberName);
    return index == StructureDictionary::NOT_FOUND ? nullptr : &dictionary.member(index);
}
