#pragma once

#include "diagnostics/records/DumpRecord.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// What a member, bit or element of a dumped structure means: attribute `first` has value
// `second` (a text).
using MetaValue = Common::pair<Common::string, Core::AttributeValue>;

MetaValue metaValue(const char* attributeName, const char* valueText);
MetaValue metaValue(const char* attributeName, const Common::string& valueText);

// One bit of a flag field, by its mask, and what its set state means; the severity is one of
// the ATTR_VALUE_STATUS_ texts, or null for none.
struct FlagBit {
    std::uint32_t mask;
    const char* attribute;
    const char* value;
    const char* severity = nullptr;
};

// A bit whose entry is made whatever its state, the meaning chosen by the state; no severity.
struct TwoWayBit {
    std::uint32_t mask;
    const char* attribute;
    const char* whenSet;
    const char* whenClear;
};

// An ATTR_NAME_BIT_POSITION entry: the bit's position, its meaning and its severity (none
// when null).
DumpRecord makeBitEntry(std::uint8_t position, const MetaValue& meaning, const char* severity);

// Appends below the record one bit entry per bit of the table set in the field, in the
// table's order; clear bits and bits the table does not list publish nothing.
void appendSetBits(const DumpRecord& record, std::uint32_t field, std::span<const FlagBit> bits);

// The same below the structure's member of that name, looked up afresh for each bit; a member
// that is not there loses its entries.
void attachFlagBits(const DumpRecord& structure, const char* memberName, std::uint32_t field,
                    std::span<const FlagBit> bits);

// Appends below the structure's member of that name one bit entry per bit of the table, in the
// table's order, each with the meaning of the bit's state in the field.
void attachTwoWayBits(const DumpRecord& structure, const char* memberName, std::uint32_t field,
                      std::span<const TwoWayBit> bits);

// An ATTR_NAME_INDEX entry for element `index` of an array, with the association of the
// device it belongs to and its meaning where given (null for none).
DumpRecord makeIndexEntry(std::uint16_t index, const AttributeMap* association, const MetaValue* meaning);

// Appends the index entry below the structure's member of that name and returns it.
DumpRecord attachIndexEntry(const DumpRecord& structure, const char* memberName, std::uint16_t index,
                            const AttributeMap* association, const MetaValue* meaning = nullptr);

// Adds ATTR_NAME_META_VALUE (and ATTR_NAME_STATUS, when the severity is not null) to the
// member's own map, every other key kept.
void decorateMetaValue(const DumpRecord& structure, const char* memberName, const MetaValue& meaning,
                       const char* severity = nullptr);

// A member the dictionary does not describe (an array behind the fixed part of a reply),
// appended as the structure's last child with the keys of a generic member so that lookup
// finds it. The offset is stored as given (its type is the dumper's).
DumpRecord appendExplicitMember(const DumpRecord& structure, const char* typeName, std::uint32_t size,
                                const Core::AttributeValue& offset, const char* memberName,
                                const Common::string& value);
// The same with the size stored as given (a dumper whose members carry it in another type).
DumpRecord appendExplicitMember(const DumpRecord& structure, const char* typeName, const Core::AttributeValue& size,
                                const Core::AttributeValue& offset, const char* memberName,
                                const Common::string& value);

} // namespace Diagnostics
