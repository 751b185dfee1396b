#include "diagnostics/DumpDecorations.h"

#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"

#include <bit>

namespace Diagnostics {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

MetaValue metaValue(const char* attributeName, const char* valueText)
{
    return metaValue(attributeName, Common::string(valueText));
}

MetaValue metaValue(const char* attributeName, const Common::string& valueText)
{
    return MetaValue(Common::string(attributeName), Core::AttributeValue(valueText));
}

DumpRecord makeBitEntry(std::uint8_t position, const MetaValue& meaning, const char* severity)
{
    AttributeMap map;
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(position);
    map[Names::ATTR_NAME_META_VALUE] = Core::AttributeValue(meaning);
    if (severity != nullptr) {
        map[Names::ATTR_NAME_STATUS] = constantText(severity);
    }
    return makeRecord(Names::ATTR_NAME_BIT_POSITION, map);
}

namespace {

DumpRecord bitEntryOf(const FlagBit& bit)
{
    const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
    return makeBitEntry(position, metaValue(bit.attribute, bit.value), bit.severity);
}

} // namespace

void appendSetBits(const DumpRecord& record, std::uint32_t field, std::span<const FlagBit> bits)
{
    for (const FlagBit& bit : bits) {
        if ((field & bit.mask) != 0) {
            record->PublishAttributeComposite(bitEntryOf(bit));
        }
    }
}

void attachFlagBits(const DumpRecord& structure, const char* memberName, std::uint32_t field,
                    std::span<const FlagBit> bits)
{
    for (const FlagBit& bit : bits) {
        if ((field & bit.mask) != 0) {
            findStructureMember(structure, memberName)->PublishAttributeComposite(bitEntryOf(bit));
        }
    }
}

void attachTwoWayBits(const DumpRecord& structure, const char* memberName, std::uint32_t field,
                      std::span<const TwoWayBit> bits)
{
    for (const TwoWayBit& bit : bits) {
        const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
        const char* meaning = (field & bit.mask) != 0 ? bit.whenSet : bit.whenClear;
        findStructureMember(structure, memberName)
            ->PublishAttributeComposite(makeBitEntry(position, metaValue(bit.attribute, meaning), nullptr));
    }
}

DumpRecord makeIndexEntry(std::uint16_t index, const AttributeMap* association, const MetaValue* meaning)
{
    AttributeMap map;
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(index);
    if (association != nullptr) {
        map[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(*association);
    }
    if (meaning != nullptr) {
        map[Names::ATTR_NAME_META_VALUE] = Core::AttributeValue(*meaning);
    }
    return makeRecord(Names::ATTR_NAME_INDEX, map);
}

DumpRecord attachIndexEntry(const DumpRecord& structure, const char* memberName, std::uint16_t index,
                            const AttributeMap* association, const MetaValue* meaning)
{
    DumpRecord entry = makeIndexEntry(index, association, meaning);
    findStructureMember(structure, memberName)->PublishAttributeComposite(entry);
    return entry;
}

void decorateMetaValue(const DumpRecord& structure, const char* memberName, const MetaValue& meaning,
                       const char* severity)
{
    const DumpRecord member = findStructureMember(structure, memberName);
    AttributeMap map = recordMap(*member);
    map[Names::ATTR_NAME_META_VALUE] = Core::AttributeValue(meaning);
    if (severity != nullptr) {
        map[Names::ATTR_NAME_STATUS] = constantText(severity);
    }
    storeRecordMap(*member, map);
}

DumpRecord appendExplicitMember(const DumpRecord& structure, const char* typeName, std::uint32_t size,
                                const Core::AttributeValue& offset, const char* memberName,
                                const Common::string& value)
{
    return appendExplicitMember(structure, typeName, Core::AttributeValue(size), offset, memberName, value);
}

DumpRecord appendExplicitMember(const DumpRecord& structure, const char* typeName, const Core::AttributeValue& size,
                                const Core::AttributeValue& offset, const char* memberName,
                                const Common::string& value)
{
    AttributeMap map;
    map[Names::ATTR_NAME_TYPE] = constantText(typeName);
    map[Names::ATTR_NAME_SIZE] = size;
    map[Names::ATTR_NAME_OFFSET] = offset;
    map[Names::ATTR_NAME_NAME] = constantText(memberName);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return appendRecord(structure, Names::ATTR_NAME_MEMBER, map);
}

} // namespace Diagnostics
