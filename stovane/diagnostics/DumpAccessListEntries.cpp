#include "diagnostics/DumpAccessListEntries.h"

#include "commands/AccessListCommands.h"
#include "diagnostics/AccessCodeSends.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"

#include <vector>

namespace Diagnostics {

namespace {

constexpr const char STRUCTURE_NAME[] = "SSP2_ACLENTRIES";
constexpr const char ELEMENT_TYPE[] = "SSP2_ACLENTRY []";
// Each entry's instance lies this far after the one before, whatever the entry holds.
constexpr unsigned int ENTRY_STRIDE = 32;
// A transport identifier keeps the port name or SAS address in its first bytes.
constexpr std::uint32_t PORT_NAME_LENGTH = 8;
constexpr unsigned char BYTE_SIZE = 1;
// The identifier's size is that of the field, whichever form its text takes.
constexpr unsigned int IDENTIFIER_SIZE = sizeof(SSP2_ACLENTRY::initiatorID);

Common::string initiatorText(const SSP2_ACLENTRY& entry)
{
    if (entry.bIdentifierType == SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID)
        return formatHexDigits(entry.initiatorID, PORT_NAME_LENGTH);
    return formatCharacters(entry.initiatorID, sizeof entry.initiatorID);
}

// The logical unit numbers as one array of 16-bit values; the empty text for none.
Common::string unitsText(const SSP2_ACLENTRY& entry, std::uint32_t& size)
{
    const std::vector<std::uint16_t> units(entry.wLogicalDriveList.begin(), entry.wLogicalDriveList.end());
    size = static_cast<std::uint32_t>(units.size() * sizeof(std::uint16_t));
    return units.empty() ? Common::string() : formatWordArray(units.data(), &size);
}

void appendEntry(const DumpRecord& array, const SSP2_ACLENTRY& entry, unsigned int offset)
{
    const DumpRecord instance = appendInstanceRecord(array, offset);
    appendValueMember(instance, MemberTypeName::BYTE, "bIdentifierType", BYTE_SIZE,
                      formatByteValue(&entry.bIdentifierType));
    appendValueMember(instance, MemberTypeName::CHARACTERS, "initiatorID", IDENTIFIER_SIZE, initiatorText(entry));
    const auto grantAll = static_cast<std::uint8_t>(entry.isGrantAll ? 1 : 0);
    appendValueMember(instance, MemberTypeName::BYTE, "isGrantAll", BYTE_SIZE, formatByteValue(&grantAll));
    std::uint32_t unitsSize = 0;
    const Common::string units = unitsText(entry, unitsSize);
    appendValueMember(instance, MemberTypeName::WORDS, "wLogicalDriveList", static_cast<unsigned int>(unitsSize), units);
}

} // namespace

void dumpSSP2ACLEntries(SCSIDevice* target, DumpRecord parent)
{
    if (target == nullptr)
        return;
    SSP2AccessList entries;
    std::uint32_t generation = 0;
    SSP2ReportACL command(&entries, &generation);
    command.setAccessCode(AccessCode::probeCode());
    if (command.execute(target))
        return;
    if (!executeWithAccessCode(command, *target)) {
        Operations::publishCommandError(command, STRUCTURE_NAME, parent, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(parent, STRUCTURE_NAME);
    const DumpRecord array = appendArrayRecord(structure, ELEMENT_TYPE);
    unsigned int offset = 0;
    for (const SSP2_ACLENTRY& entry : entries) {
        appendEntry(array, entry, offset);
        offset += ENTRY_STRIDE;
    }
}

} // namespace Diagnostics
