#include "diagnostics/LoggedInDevicesDump.h"

#include "commands/BigEndianFields.h"
#include "commands/GetLoggedInDevices.h"
#include "common/HexText.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageModNames.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

// The size the structure record names, whatever the reply holds: the header and 127 entries.
constexpr unsigned int LOGGED_IN_DEVICES_BUFFER_SIZE = 2040;
constexpr unsigned int COUNT_OFFSET = 0;
constexpr unsigned int LIST_LENGTH_OFFSET = 4;
constexpr unsigned char DWORD_SIZE = 4;
// The hexadecimal form shows the first 8 bytes of an identifier.
constexpr int HEX_IDENTIFIER_BYTES = 8;
constexpr unsigned int REQUEST_BYTE_SHIFT = 24;

void appendDWordMember(const DumpRecord& structure, const char* name, const std::uint8_t* reply, unsigned int offset)
{
    const std::uint32_t value = loadBigEndian32(reply + offset);
    AttributeMap map = namedMember(name, MemberTypeName::DWORD);
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(DWORD_SIZE);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(formatDWordValue(&value));
    appendRecord(structure, Names::ATTR_NAME_MEMBER, map);
}

Common::string identifierText(const std::uint8_t* entry, bool hexadecimal)
{
    if (hexadecimal) {
        return Common::string(std::string_view(Common::bytesToHexString(entry, HEX_IDENTIFIER_BYTES, "")));
    }
    const auto* text = reinterpret_cast<const char*>(entry);
    return Common::string(text, static_cast<Common::size_type>(strnlen(text, GetLoggedInDevices::ENTRY_SIZE)));
}

void appendIdentifier(const DumpRecord& identifiers, unsigned int index, const std::uint8_t* entry, bool hexadecimal)
{
    const DumpRecord instance = appendInstanceRecord(identifiers, GetLoggedInDevices::ENTRY_SIZE * index);
    AttributeMap map = namedMember("initiatorID", MemberTypeName::CHARACTERS);
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(static_cast<unsigned char>(0));
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<unsigned int>(GetLoggedInDevices::ENTRY_SIZE));
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(identifierText(entry, hexadecimal));
    appendRecord(instance, Names::ATTR_NAME_MEMBER, map);
}

// The entries the count names, as far as the buffer holds them whole: the count comes from
// the reply of the second read and may name more than the list read.
std::uint32_t entriesWithin(GetLoggedInDevices& command)
{
    const std::uint32_t size = command.size();
    if (size < GetLoggedInDevices::HEADER_SIZE) {
        return 0;
    }
    const std::uint32_t held = (size - GetLoggedInDevices::HEADER_SIZE) / GetLoggedInDevices::ENTRY_SIZE;
    return std::min(loadBigEndian32(command.data() + COUNT_OFFSET), held);
}

} // namespace

void dumpLoggedInDevices(TOLKDevice& device, DumpRecord record, std::uint32_t requestByte, bool hexInitiatorIds,
                         const Common::string& busType)
{
    GetLoggedInDevices command;
    command.setAddressWord((requestByte & 0xFF) << REQUEST_BYTE_SHIFT);
    if (!readWholeReply(command, device, Operations::CommandKind::CONTROLLER, GetLoggedInDevices::OPCODE)) {
        Operations::publishCommandError(command, "GET_LOGGED_IN_DEVICES", record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, "LOGGED_IN_DEVICES_BUFFER");
    AttributeMap structureMap = recordMap(*structure);
    structureMap[Names::ATTR_NAME_SIZE] = Core::AttributeValue(LOGGED_IN_DEVICES_BUFFER_SIZE);
    storeRecordMap(*structure, structureMap);

    const std::uint8_t* reply = command.data();
    appendDWordMember(structure, "dwInitiatorCount", reply, COUNT_OFFSET);
    appendDWordMember(structure, "dwListLength", reply, LIST_LENGTH_OFFSET);

    AttributeMap arrayMap = namedMember("initiatorID", "INITIATORID []");
    arrayMap[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(static_cast<unsigned int>(GetLoggedInDevices::HEADER_SIZE));
    arrayMap[Names::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<unsigned int>(GetLoggedInDevices::ENTRY_SIZE));
    const DumpRecord identifiers = appendRecord(structure, Names::ATTR_NAME_MEMBER_STRUCTURE, arrayMap);

    const bool hexadecimal =
        hexInitiatorIds || busType == Interface::StorageMod::ArrayController::ATTR_VALUE_BUS_TYPE_FIBRE;
    const std::uint32_t count = entriesWithin(command);
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint8_t* entry = reply + GetLoggedInDevices::HEADER_SIZE + GetLoggedInDevices::ENTRY_SIZE * index;
        appendIdentifier(identifiers, index, entry, hexadecimal);
    }
}

} // namespace Diagnostics
