#include "diagnostics/DumpStateDecorations.h"

#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"

#include <bit>

namespace Operations {

void attachStateBit(const DumpRecord& structure, const char* memberName, std::uint32_t field, const TwoStateBit& bit)
{
    const bool set = (field & bit.mask) != 0;
    const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
    const DumpRecord entry = makeBitEntry(position, metaValue(bit.attribute, set ? bit.whenSet : bit.whenClear),
                                          set ? bit.severityWhenSet : bit.severityWhenClear);
    findStructureMember(structure, memberName)->PublishAttributeComposite(entry);
}

void decorateStatus(const DumpRecord& structure, const char* memberName, const char* severity)
{
    const DumpRecord member = findStructureMember(structure, memberName);
    AttributeMap map = recordMap(*member);
    map[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STATUS] = constantText(severity);
    storeRecordMap(*member, map);
}

} // namespace Operations
