#include "diagnostics/ModeSensePagesDump.h"

#include "commands/DeviceInventoryCommands.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr char STRUCTURE_NAME[] = "MODE_SENSE_10";
// The byte arrays name no size: their length is that of the bytes shown.
constexpr unsigned char BYTE_ARRAY_SIZE = 0;
constexpr unsigned char BYTE_SIZE = 1;

void appendPage(const DumpRecord& pages, unsigned char pageCode, const Common::string& bytes)
{
    const DumpRecord instance = appendInstanceRecord(pages, 0);
    appendValueMember(instance, MemberTypeName::BYTE, "bPageNumber", BYTE_SIZE, formatByteValue(&pageCode));
    appendValueMember(instance, MemberTypeName::BYTES, "bPageData", BYTE_ARRAY_SIZE, byteArrayText(bytes));
}

} // namespace

void dumpModeSense10Pages(SCSIDevice& device, DumpRecord record)
{
    ModeSense10 command;
    if (!readWholeReply(command, device, Operations::CommandKind::SCSI, ScsiOperationCode::MODE_SENSE_10)) {
        Operations::publishCommandError(command, STRUCTURE_NAME, record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, STRUCTURE_NAME);
    appendValueMember(structure, MemberTypeName::BYTES, "bHeader", BYTE_ARRAY_SIZE, byteArrayText(command.getData()));
    const DumpRecord pages =
        appendRecord(structure, Names::ATTR_NAME_MEMBER_STRUCTURE, namedMember("ModePage", "MODE_SENSE_PAGE []"));
    for (auto page = command.pagesBegin(); page != command.pagesEnd(); ++page) {
        appendPage(pages, page->first, page->second);
    }
}

} // namespace Diagnostics
