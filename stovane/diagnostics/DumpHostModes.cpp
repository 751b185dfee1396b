#include "diagnostics/DumpHostModes.h"

#include "commands/HostAttributeCommands.h"
#include "diagnostics/AccessCodeSends.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"

#include <algorithm>
#include <cstring>

namespace Diagnostics {

namespace {

constexpr const char ATTRIBUTES_NAME[] = "HOST_MODE_ATTRIBUTES";
constexpr const char ATTRIBUTE_TYPE[] = "HOST_MODE_ATTRIBUTE []";
constexpr const char ELEMENTS_NAME[] = "HOST_MODE_ELEMENTS";
constexpr const char ELEMENT_TYPE[] = "HOST_MODE_ELEMENT []";
// The instances count the records kept of the published host ports.
constexpr unsigned int ATTRIBUTE_STRIDE = sizeof(HOST_MODE_ATTRIBUTE);
constexpr unsigned int ELEMENT_OFFSET = 0;
constexpr unsigned char BYTE_SIZE = 1;
// The shown size of the port name is that of its text, two digits per byte.
constexpr unsigned char PORT_NAME_TEXT_SIZE = 2 * sizeof(HOST_MODE_ATTRIBUTE::bWWPN);
constexpr unsigned char ALIAS_SIZE = sizeof(HOST_MODE_ATTRIBUTE::bHostAlias);
constexpr unsigned char LUN_OFFSET_SIZE = sizeof(HOST_MODE_ATTRIBUTE::dwLUNOffset);
constexpr unsigned char MODE_NAME_SIZE = 16;

bool hasPortName(const HOST_MODE_ATTRIBUTE& attribute)
{
    return std::any_of(std::begin(attribute.bWWPN), std::end(attribute.bWWPN), [](std::uint8_t b) { return b != 0; });
}

// The LUN offset's bytes as they came, read as a payload (little-endian) number.
Common::string lunOffsetText(const HOST_MODE_ATTRIBUTE& attribute)
{
    std::uint32_t value = 0;
    const std::uint32_t size = sizeof value;
    std::memcpy(&value, attribute.dwLUNOffset, size);
    return formatDWordArray(&value, &size);
}

void appendAttribute(const DumpRecord& array, const HOST_MODE_ATTRIBUTE& attribute, unsigned int offset)
{
    const DumpRecord instance = appendInstanceRecord(array, offset);
    appendValueMember(instance, MemberTypeName::BYTE, "bHostModeNumber", BYTE_SIZE,
                      formatByteValue(&attribute.bHostModeNumber));
    appendValueMember(instance, MemberTypeName::BYTE, "bHostStatus", BYTE_SIZE, formatByteValue(&attribute.bHostStatus));
    appendValueMember(instance, MemberTypeName::CHARACTERS, "bWWPN", PORT_NAME_TEXT_SIZE,
                      formatHexDigits(attribute.bWWPN, sizeof attribute.bWWPN));
    appendValueMember(instance, MemberTypeName::CHARACTERS, "bHostAlias", ALIAS_SIZE,
                      formatCharacters(attribute.bHostAlias, sizeof attribute.bHostAlias));
    appendValueMember(instance, MemberTypeName::DWORD, "dwLUNOffset", LUN_OFFSET_SIZE, lunOffsetText(attribute));
}

void appendElement(const DumpRecord& array, unsigned char number, const Common::string& name)
{
    const DumpRecord instance = appendInstanceRecord(array, ELEMENT_OFFSET);
    appendValueMember(instance, MemberTypeName::BYTE, "bHostModeNumber", BYTE_SIZE, formatByteValue(&number));
    appendValueMember(instance, MemberTypeName::CHARACTERS, "bHostModeName", MODE_NAME_SIZE, name);
}

} // namespace

void dumpHostModeAttributes(SCSIDevice& device, DumpRecord record)
{
    HostModeAttributeList attributes;
    std::uint32_t generation = 0;
    ReportHostAttributes command(&attributes, &generation);
    if (!executeWithAccessCode(command, device)) {
        Operations::publishCommandError(command, ATTRIBUTES_NAME, record, nullptr);
        return;
    }
    const DumpRecord array = appendArrayRecord(appendStructureRecord(record, ATTRIBUTES_NAME), ATTRIBUTE_TYPE);
    unsigned int published = 0;
    for (const HOST_MODE_ATTRIBUTE& attribute : attributes) {
        if (!hasPortName(attribute))
            continue;
        appendAttribute(array, attribute, ATTRIBUTE_STRIDE * published++);
    }
}

void dumpHostModeElements(SCSIDevice& device, DumpRecord record)
{
    HostModeMap modes;
    std::uint32_t generation = 0;
    ReportHostModes command(&modes, &generation);
    if (!executeWithAccessCode(command, device)) {
        Operations::publishCommandError(command, ELEMENTS_NAME, record, nullptr);
        return;
    }
    const DumpRecord array = appendArrayRecord(appendStructureRecord(record, ELEMENTS_NAME), ELEMENT_TYPE);
    for (const auto& mode : modes)
        appendElement(array, mode.first, mode.second);
}

} // namespace Diagnostics
