/*
 * Reads two inquiry pages from a device and turns each reply into records below the one passed in.
 * Each function issues its command first and appends a structure only after the whole reply has
 * arrived, so a failed read ends with an error record and no half-filled structure. The serial
 * number is cut out of a raw buffer by the page's length byte, while the identification
 * descriptors are reached by iterating over the command object itself.
 */
#include "diagnostics/VitalProductDataDumps.h"

#include "commands/DeviceInventoryCommands.h"
#include "commands/InquiryCommands.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "payload_layouts/ScsiOperationCodes.h"

#include <algorithm>
#include <array>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr char SERIAL_NUMBER_PAGE[] = "VPD_PAGE_80";
constexpr char IDENTIFICATION_PAGE[] = "VPD_PAGE_83";
constexpr std::size_t PAGE_LENGTH_OFFSET = 3;
constexpr std::size_t PAGE_HEADER_LENGTH = 4;
constexpr unsigned char BYTE_SIZE = 1;
// The size the identifier names, whatever its length.
constexpr unsigned char IDENTIFIER_SIZE = 124;

void appendByteMember(const DumpRecord& parent, const char* name, std::uint8_t value)
{
    appendValueMember(parent, MemberTypeName::BYTE, name, BYTE_SIZE, formatByteValue(&value));
}

void appendDescriptor(const DumpRecord& array, const DEVICE_IDENTIFICATION& descriptor)
{
    // Each instance is appended with the same 0, so only the order of appending tells the
    // descriptors apart.
    const DumpRecord instance = appendInstanceRecord(array, 0);
    appendByteMember(instance, "bCodeSet", descriptor.bCodeSet);
    appendByteMember(instance, "bIdentifierType", descriptor.bIdentifierType);
    appendByteMember(instance, "bAssociation", descriptor.bAssociation);
    appendByteMember(instance, "bIdentifierLength", descriptor.bIdentifierLength);
    appendValueMember(instance, MemberTypeName::BYTES, "bIdentifier", IDENTIFIER_SIZE, byteArrayText(descriptor.bIdentifier));
}

} // namespace

void dumpVPDPage80(SCSIDevice& device, DumpRecord record)
{
    std::array<std::uint8_t, VPDPage80::DATA_LENGTH> reply{};
    VPDPage80 command(reply.data());
    if (!readWholeReply(command, device, Operations::CommandKind::SCSI, ScsiOperationCode::INQUIRY)) {
        Operations::publishCommandError(command, SERIAL_NUMBER_PAGE, record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, SERIAL_NUMBER_PAGE);
    // The byte can claim up to 255 characters, however many the buffer has room for.
    const std::uint8_t pageLength = reply[PAGE_LENGTH_OFFSET];
    // A page length past the buffer's end is cut there; the size still names it.
    const std::size_t shown = std::min<std::size_t>(pageLength, reply.size() - PAGE_HEADER_LENGTH);
    // The text starts at byte 4 and takes its length from the count, not from a terminator: a page
    // length of 10 gives bytes 4 to 13 when the buffer reaches that far.
    const Common::string serialNumber(reinterpret_cast<const char*>(reply.data() + PAGE_HEADER_LENGTH),
                                      static_cast<Common::size_type>(shown));
    appendValueMember(structure, MemberTypeName::CHARACTERS, "bProductSerialNumber", pageLength, serialNumber);
}

void dumpVPDPage83(SCSIDevice& device, DumpRecord record)
{
    VPDPage83 command;
    if (!readWholeReply(command, device, Operations::CommandKind::SCSI, ScsiOperationCode::INQUIRY)) {
        Operations::publishCommandError(command, IDENTIFICATION_PAGE, record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, IDENTIFICATION_PAGE);
    // The array record is appended before the loop, so a reply without descriptors still shows an
    // empty array.
    const DumpRecord array = appendRecord(structure, Names::ATTR_NAME_MEMBER_STRUCTURE,
                                          namedMember("array", "DEVICE_IDENTIFICATION []"));
    for (const DEVICE_IDENTIFICATION& descriptor : command) {
        appendDescriptor(array, descriptor);
    }
}

} // namespace Diagnostics
