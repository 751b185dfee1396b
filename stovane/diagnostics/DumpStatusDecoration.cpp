#include "diagnostics/DumpStatusDecoration.h"

#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"

namespace Diagnostics {

void decorateStatus(const DumpRecord& structure, const char* memberName, const char* severity)
{
    const DumpRecord member = findStructureMember(structure, memberName);
    AttributeMap map = recordMap(*member);
    map[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STATUS] = constantText(severity);
    storeRecordMap(*member, map);
}

} // namespace Diagnostics
