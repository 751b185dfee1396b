/*
 * Turns the raw bytes of a reply into a tree of records, guided by the structure dictionary, and
 * finds members in that tree by name. publishStructureMember starts a StructurePublication at
 * depth 0, which stores the structure's size and walks its members. Plain members become records
 * with a value text; a structure member starts a new StructurePublication for each element, one
 * level deeper and based at that element's first byte. Each level knows how many bytes are left in
 * the payload and drops members that reach past them.
 */
#include "diagnostics/StructurePublisher.h"

#include "commands/StructureDictionary.h"
#include "commands/StructureView.h"
#include "commands/TypeProxy.h"
#include "interface/DiagnosticRecordNames.h"

#include <cstring>
#include <utility>

namespace Diagnostics {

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
    // The comparison stops after STRUCTURE_NAME_LENGTH characters, so names that differ only
    // beyond that count as equal.
    return std::strncmp(left, right, STRUCTURE_NAME_LENGTH) == 0;
}

bool isWithheld(const char* structureName, const char* memberName)
{
    for (const WithheldMember& withheld : WITHHELD_MEMBERS) {
        // Both names have to match, so a member of the same name in another structure keeps its
        // value.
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
    // Cuts the three characters of " []" off the end, so "X []" becomes "X". This relies on the
    // suffix being the last part of the type name.
    return typeName.substr(0, typeName.size() - ARRAY_SUFFIX_LENGTH);
}

// The value's text equals the wanted one; a constant text is compared where it lies.
bool holdsText(const Core::AttributeValue& value, const Common::string& wanted)
{
    if (const char* const* text = value.GetAs<const char*>()) {
        // A null text matches nothing, not even an empty wanted name.
        return *text != nullptr && wanted == *text;
    }
    return value.toString() == wanted;
}

// True when size bytes at offset lie within the delivered bytes.
bool liesWithin(std::uint32_t offset, std::uint32_t size, std::uint32_t delivered)
{
    // The first test keeps the subtraction from wrapping below zero, and subtracting avoids an
    // offset + size that could overflow. With 512 bytes delivered, a member of 4 bytes at 510
    // fails because only 2 are left.
    return offset <= delivered && size <= delivered - offset;
}

void setRecordSize(const DumpRecord& record, std::uint32_t size)
{
    // The map is changed as a local copy, so it has to be stored back for the size to reach the
    // record.
    AttributeMap map = recordMap(*record);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    storeRecordMap(*record, map);
}

// The keys of a member's record, made once and shared by every record.
struct MemberKeys {
    Common::string type{Names::ATTR_NAME_TYPE};
    Common::string size{Names::ATTR_NAME_SIZE};
    Common::string offset{Names::ATTR_NAME_OFFSET};
    Common::string name{Names::ATTR_NAME_NAME};
    Common::string value{Names::ATTR_NAME_VALUE};
};

const MemberKeys& memberKeys()
{
    static const MemberKeys keys;
    return keys;
}

// Builds the part that plain, unknown and structure members share. The value is left to the
// caller, since a structure member has none of its own.
AttributeMap memberMap(const char* name, std::uint32_t offset, std::uint32_t size, const Common::string& typeName)
{
    const MemberKeys& keys = memberKeys();
    AttributeMap map;
    map[keys.type] = Core::AttributeValue(typeName);
    map[keys.size] = Core::AttributeValue(size);
    map[keys.offset] = Core::AttributeValue(offset);
    map[keys.name] = constantText(name);
    return map;
}

void appendUnknownBytes(const DumpRecord& record, const char* name, std::uint32_t offset, const std::uint8_t* bytes,
                        std::uint32_t size)
{
    AttributeMap map = memberMap(name, offset, size, Common::string(HexTypeProxy::UNKNOWN_TYPE_NAME));
    Common::string text;
    HexTypeProxy().toString(bytes, size, text);
    map[memberKeys().value] = Core::AttributeValue(text);
    appendRecord(record, Names::ATTR_NAME_MEMBER, std::move(map));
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
        // Without a size from the dictionary there are no members to walk, so all the delivered
        // bytes go out as one unknown member and their number becomes the record's size.
        if (size == 0) {
            setRecordSize(record, m_delivered);
            appendUnknownBytes(record, m_structureName, 0, m_payload, m_delivered);
            return;
        }
        // This is the dictionary's size, which stays the same when fewer bytes were delivered and
        // some members are dropped.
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
        // This check comes before both ways of publishing, so publishMemberStructure can rely on
        // the member's whole range being delivered.
        if (!liesWithin(offset, size, m_delivered)) {
            return;
        }
        if (isStructure) {
            publishMemberStructure(record, member, typeName, size, offset);
            return;
        }
        AttributeMap map = memberMap(member, offset, size, typeName);
        // Only the value is blanked: a withheld member still shows its name, type, size and
        // offset, and its text is not even read from the view.
        map[memberKeys().value] = Core::AttributeValue(
            isWithheld(m_structureName, member) ? Common::string() : m_view.getMemberValueString(member));
        appendRecord(record, Names::ATTR_NAME_MEMBER, std::move(map));
    }

    void publishMemberStructure(const DumpRecord& record, const char* member, const Common::string& typeName,
                                std::uint32_t size, std::uint32_t offset) const
    {
        const StructureDictionary& dictionary = structureDictionary();
        const StructureInstance& element =
            dictionary.structure(dictionary.findStructure(elementTypeName(typeName).c_str()));
        // The size test also guards the division below. The outermost structure has depth 0, so a
        // structure at depth 8 is still expanded, but its own structure members are shown as
        // bytes.
        if (element.size == 0 || m_depth >= MAX_NESTING_DEPTH) {
            appendUnknownBytes(record, member, offset, m_payload + offset, size);
            return;
        }
        const DumpRecord memberRecord =
            appendRecord(record, Names::ATTR_NAME_MEMBER_STRUCTURE, memberMap(member, offset, size, typeName));
        // A member of 24 bytes with elements of 8 gives three instances, at offsets 0, 8 and 16.
        const std::uint32_t count = size / element.size;
        for (std::uint32_t index = 0; index < count; ++index) {
            const std::uint32_t elementOffset = index * element.size;
            AttributeMap instanceMap;
            // The instance's offset counts from the start of the member, not of the enclosing
            // structure.
            instanceMap[memberKeys().offset] = Core::AttributeValue(elementOffset);
            const DumpRecord instance =
                appendRecord(memberRecord, Names::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, std::move(instanceMap));
            // For a member at 100 with elements of 8, element 2 starts at 116, and the offsets of
            // its own members count from there. The byte count passed on runs to the end of the
            // payload, not of the element; it cannot wrap, because the member was found to lie
            // within the delivered bytes.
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
    // A null payload counts as 0 delivered bytes, so a member that has a size fails the range
    // check and is not read.
    StructurePublication(structureName, payload, payload == nullptr ? 0 : delivered, 0).publishInto(record);
}

DumpRecord findStructureMember(const DumpRecord& record, const char* memberName)
{
    const Common::string wanted(memberName);
    if (!record) {
        // Callers may use the result without a null check; what they add to this new record is not
        // part of the dump.
        return DumpRecord(new Core::AttributeComposite());
    }
    // The children's maps are looked at where they are held, not copied.
    const Common::string nameKey(Names::ATTR_NAME_NAME);
    // Only direct children are searched, so a member inside a nested structure's instance is not
    // found from the outer record.
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const AttributeMap* map = (*child)->second.GetAs<AttributeMap>();
        // Children whose value is not a map cannot hold a name and are passed over.
        if (map == nullptr) {
            continue;
        }
        const auto name = map->find(nameKey);
        if (name != map->end() && holdsText(name->second, wanted)) {
            return *child;
        }
    }
    return DumpRecord(new Core::AttributeComposite());
}

} // namespace Diagnostics
