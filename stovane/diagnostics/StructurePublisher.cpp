#include "diagnostics/StructurePublisher.h"

#include "commands/StructureDictionary.h"
#include "commands/StructureView.h"
#include "commands/TypeProxy.h"
#include "interface/DiagnosticRecordNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr char ARRAY_SUFFIX[] = " []";
constexpr Common::size_type ARRAY_SUFFIX_LENGTH = sizeof(ARRAY_SUFFIX) - 1;

// Nested structures deeper than this are shown as bytes; the dictionary's structures nest
// two or three levels, so only a structure that contains itself reaches it.
constexpr unsigned MAX_NESTING_DEPTH = 8;

struct WithheldMember {
    const char* structureName;
    const char* memberName;
};

// Members whose value never leaves the controller: the configuration-utility password.
constexpr WithheldMember WITHHELD_MEMBERS[] = {
    {"CONTROLLER_PARAMETERS", "sPEMBAPassword"},
};

bool sameName(const char* left, const char* right)
{
    return std::strncmp(left, right, STRUCTURE_NAME_LENGTH) == 0;
}

bool isWithheld(const char* structureName, const char* memberName)
{
    for (const WithheldMember& withheld : WITHHELD_MEMBERS) {
        if (sameName(withheld.structureName, structureName) && sameName(withheld.memberName, memberName)) {
            return true;
        }
    }
    return false;
}

bool isReserved(const Common::string& typeName)
{
    return typeName == "RESERVED" || typeName == "RESERVED []";
}

Common::string elementTypeName(const Common::string& typeName)
{
    if (typeName.find(ARRAY_SUFFIX) == Common::npos) {
        return typeName;
    }
    return typeName.substr(0, typeName.size() - ARRAY_SUFFIX_LENGTH);
}

// True when size bytes at offset lie within the delivered bytes.
bool liesWithin(std::uint32_t offset, std::uint32_t size, std::uint32_t delivered)
{
    return offset <= delivered && size <= delivered - offset;
}

void setRecordSize(const DumpRecord& record, std::uint32_t size)
{
    AttributeMap map = recordMap(*record);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    storeRecordMap(*record, map);
}

AttributeMap memberMap(const char* name, std::uint32_t offset, std::uint32_t size, const Common::string& typeName)
{
    AttributeMap map;
    map[Names::ATTR_NAME_TYPE] = Core::AttributeValue(typeName);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Names::ATTR_NAME_NAME] = constantText(name);
    return map;
}

void appendUnknownBytes(const DumpRecord& record, const char* name, std::uint32_t offset, const std::uint8_t* bytes,
                        std::uint32_t size)
{
    AttributeMap map = memberMap(name, offset, size, Common::string(HexTypeProxy::UNKNOWN_TYPE_NAME));
    Common::string text;
    HexTypeProxy().toString(bytes, size, text);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(text);
    appendRecord(record, Names::ATTR_NAME_MEMBER, map);
}

// One structure or element read from its first byte; `delivered` counts the bytes from
// there to the end of the payload.
class StructurePublication {
public:
    StructurePublication(const char* structureName, const std::uint8_t* payload, std::uint32_t delivered,
                         unsigned depth)
        : m_structureName(structureName),
          m_payload(payload),
          m_delivered(delivered),
          m_depth(depth),
          // The view only reads: the publisher never sets a member.
          m_view(structureName, const_cast<std::uint8_t*>(payload))
    {
    }

    void publishInto(const DumpRecord& record) const
    {
        const std::uint32_t size = m_view.getStructureSize();
        if (size == 0) {
            setRecordSize(record, m_delivered);
            appendUnknownBytes(record, m_structureName, 0, m_payload, m_delivered);
            return;
        }
        setRecordSize(record, size);
        for (const char* member : m_view.getMembers()) {
            publishMember(record, member);
        }
    }

private:
    void publishMember(const DumpRecord& record, const char* member) const
    {
        Common::string typeName;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
        bool isStructure = false;
        m_view.getMemberInfo(member, typeName, size, offset, isStructure);
        if (!isStructure && isReserved(typeName)) {
            return;
        }
        if (!liesWithin(offset, size, m_delivered)) {
            return;
        }
        if (isStructure) {
            publishMemberStructure(record, member, typeName, size, offset);
            return;
        }
        AttributeMap map = memberMap(member, offset, size, typeName);
        map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(
            isWithheld(m_structureName, member) ? Common::string() : m_view.getMemberValueString(member));
        appendRecord(record, Names::ATTR_NAME_MEMBER, map);
    }

    void publishMemberStructure(const DumpRecord& record, const char* member, const Common::string& typeName,
                                std::uint32_t size, std::uint32_t offset) const
    {
        const StructureDictionary& dictionary = structureDictionary();
        const StructureInstance& element =
            dictionary.structure(dictionary.findStructure(elementTypeName(typeName).c_str()));
        if (element.size == 0 || m_depth >= MAX_NESTING_DEPTH) {
            appendUnknownBytes(record, member, offset, m_payload + offset, size);
            return;
        }
        const DumpRecord memberRecord =
            appendRecord(record, Names::ATTR_NAME_MEMBER_STRUCTURE, memberMap(member, offset, size, typeName));
        const std::uint32_t count = size / element.size;
        for (std::uint32_t index = 0; index < count; ++index) {
            const std::uint32_t elementOffset = index * element.size;
            AttributeMap instanceMap;
            instanceMap[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(elementOffset);
            const DumpRecord instance =
                appendRecord(memberRecord, Names::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, instanceMap);
            const std::uint32_t start = offset + elementOffset;
            const StructurePublication elementPublication(element.name, m_payload + start, m_delivered - start,
                                                          m_depth + 1);
            elementPublication.publishInto(instance);
        }
    }

    const char* m_structureName;
    const std::uint8_t* m_payload;
    std::uint32_t m_delivered;
    unsigned m_depth;
    StructureView m_view;
};

} // namespace

void publishStructureMember(const char* structureName, const std::uint8_t* payload, std::uint32_t delivered,
                            const DumpRecord& record)
{
    if (!record) {
        return;
    }
    StructurePublication(structureName, payload, payload == nullptr ? 0 : delivered, 0).publishInto(record);
}

DumpRecord findStructureMember(const DumpRecord& record, const char* memberName)
{
    const Common::string wanted(memberName);
    if (!record) {
        return DumpRecord(new Core::AttributeComposite());
    }
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const AttributeMap map = recordMap(**child);
        const auto name = map.find(Common::string(Names::ATTR_NAME_NAME));
        if (name != map.end() && name->second.toString() == wanted) {
            return *child;
        }
    }
    return DumpRecord(new Core::AttributeComposite());
}

} // namespace Operations
