#include "diagnostics/records/CommandErrorRecord.h"

#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"

#include <cstdint>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

void appendErrorMember(const DumpRecord& structure, const char* typeName, const char* name,
                       const Common::string& value)
{
    AttributeMap map;
    map[Names::ATTR_NAME_TYPE] = constantText(typeName);
    map[Names::ATTR_NAME_NAME] = constantText(name);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    appendRecord(structure, Names::ATTR_NAME_ERROR, map);
}

void appendByteMember(const DumpRecord& structure, const char* name, std::uint32_t value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    appendErrorMember(structure, "BYTE", name, formatByteValue(&byte));
}

} // namespace

void publishStatusError(const SCSIStatus& status, const char* structureName, const DumpRecord& parent,
                        const char* variation)
{
    const DumpRecord structure = appendStructureRecord(parent, structureName, variation);
    if (status.getLowLevelStatus() != 0) {
        const auto lowLevel = static_cast<std::int32_t>(status.getLowLevelStatus());
        appendErrorMember(structure, "INT32", "i32LowLevelStatus", formatIntValue(&lowLevel));
        return;
    }
    const std::uint16_t commandStatus = status.getCommandStatus();
    appendErrorMember(structure, "WORD", "wCommandStatus", formatWordValue(&commandStatus));
    appendByteMember(structure, "bScsiStatus", status.getSCSIStatus());
    appendByteMember(structure, "bSenseKey", status.getSenseKey());
    appendByteMember(structure, "bASC", status.getASC());
    appendByteMember(structure, "bASCQ", status.getASCQ());
}

} // namespace Diagnostics
