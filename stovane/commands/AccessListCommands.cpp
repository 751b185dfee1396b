#include "commands/AccessListCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/DebugLog.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t REPORT_ACL = 0x00;
constexpr std::uint8_t MANAGE_ACL = 0x00;
constexpr std::uint8_t DISABLE_ACCESS_CONTROLS = 0x01;
constexpr std::uint8_t SSP1_MANAGE = 0x01;

// ACE page: code, reserved, page length, NOACCESS, identifier type, identifier length, then the
// 24-byte access identifier and 20-byte LUN descriptors.
constexpr std::uint32_t PAGE_HEADER_LENGTH = 32;
constexpr std::uint8_t PAGE_GRANTED = 0x00;
constexpr std::uint8_t PAGE_GRANTED_ALL = 0x01;
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t NOACCESS_OFFSET = 4;
constexpr std::uint8_t NOACCESS = 0x80;
constexpr std::size_t IDENTIFIER_TYPE_OFFSET = 5;
constexpr std::size_t IDENTIFIER_LENGTH_OFFSET = 6;
constexpr std::uint16_t IDENTIFIER_LENGTH = 24;
constexpr std::size_t IDENTIFIER_OFFSET = 8;
// Where a TransportID keeps its 8-byte port name, by protocol.
constexpr std::size_t FIBRE_CHANNEL_NAME_OFFSET = 16;
constexpr std::size_t SAS_ADDRESS_OFFSET = 12;
constexpr std::size_t PORT_NAME_LENGTH = 8;
constexpr std::uint16_t PAGE_LENGTH_WITHOUT_LUNS = 28;
constexpr std::uint32_t LUN_DESCRIPTOR_LENGTH = 20;
constexpr std::size_t LUN_OFFSET = 4;
constexpr std::size_t DEFAULT_LUN_OFFSET = 12;
constexpr std::uint8_t FLAT_SPACE_ADDRESSING = 0x40;

constexpr std::uint32_t DISABLE_LIST_LENGTH = 12;
constexpr std::size_t DISABLE_CODE_OFFSET = 4;

// First generation: a list of 40-byte descriptors after an 8-byte reply header or a 20-byte
// parameter list header.
constexpr std::uint32_t SSP1_DESCRIPTOR_LENGTH = 40;
constexpr std::uint32_t SSP1_REPORT_HEADER_LENGTH = 8;
constexpr std::uint32_t SSP1_REPORT_LENGTH = SSP1_REPORT_HEADER_LENGTH + SSP1_DESCRIPTOR_LENGTH * SSP1ReportACL::MAX_ENTRIES;
constexpr std::size_t SSP1_STATE_OFFSET = 1;
constexpr std::size_t SSP1_COUNT_OFFSET = 2;
constexpr std::uint32_t SSP1_MANAGE_HEADER_LENGTH = 20;
constexpr std::size_t SSP1_NEW_CODE_OFFSET = 8;
constexpr std::size_t SSP1_STATE_BYTE = 17;
constexpr std::uint8_t SSP1_STATE_SET = 0x80 | 1;
constexpr std::uint8_t SSP1_STATE_CLEAR = 0x80 | 2;
constexpr std::size_t SSP1_FIRST_VALUE_OFFSET = 32;
constexpr std::size_t SSP1_SECOND_VALUE_OFFSET = 24;
constexpr std::size_t SSP1_FLAG_OFFSET = 2;
// The fixed bytes of a first-generation descriptor as written.
constexpr std::pair<std::size_t, std::uint8_t> SSP1_DESCRIPTOR_BYTES[] = {{1, 0x26}, {10, 0x01}, {11, 0x1C}, {12, 0x03}};
static_assert(SSP1_REPORT_LENGTH == 2568);

SSP2_ACLENTRY readPageEntry(const std::uint8_t* page)
{
    SSP2_ACLENTRY entry;
    entry.bIdentifierType = page[IDENTIFIER_TYPE_OFFSET];
    if (entry.bIdentifierType == SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID) {
        entry.bProtocolIdentifier = page[IDENTIFIER_OFFSET] & 0x0F;
        if (entry.bProtocolIdentifier == SSP2_ACLENTRY::PROTOCOL_FIBRE_CHANNEL)
            std::memcpy(entry.initiatorID, page + FIBRE_CHANNEL_NAME_OFFSET, PORT_NAME_LENGTH);
        else if (entry.bProtocolIdentifier == SSP2_ACLENTRY::PROTOCOL_SAS)
            std::memcpy(entry.initiatorID, page + SAS_ADDRESS_OFFSET, PORT_NAME_LENGTH);
    } else {
        std::memcpy(entry.initiatorID, page + IDENTIFIER_OFFSET, sizeof entry.initiatorID);
    }
    entry.isGrantAll = page[0] == PAGE_GRANTED_ALL;
    return entry;
}

// A page REPORT ACL answers: a Granted or a Granted All page.
bool isAccessControlPage(const std::uint8_t* page)
{
    return page[0] == PAGE_GRANTED || page[0] == PAGE_GRANTED_ALL;
}

std::uint32_t lunDescriptorCount(const std::uint8_t* page)
{
    const std::uint16_t pageLength = loadBigEndian16(page + PAGE_LENGTH_OFFSET);
    return pageLength < PAGE_LENGTH_WITHOUT_LUNS ? 0 : (pageLength - PAGE_LENGTH_WITHOUT_LUNS) / LUN_DESCRIPTOR_LENGTH;
}

void writeIdentifier(std::uint8_t* page, const SSP2_ACLENTRY& entry)
{
    if (entry.bIdentifierType != SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID) {
        page[NOACCESS_OFFSET] = NOACCESS;
        std::memcpy(page + IDENTIFIER_OFFSET, entry.initiatorID, sizeof entry.initiatorID);
        return;
    }
    page[IDENTIFIER_TYPE_OFFSET] = SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID;
    page[IDENTIFIER_OFFSET] = entry.bProtocolIdentifier & 0x0F;
    if (entry.bProtocolIdentifier == SSP2_ACLENTRY::PROTOCOL_SAS)
        std::memcpy(page + SAS_ADDRESS_OFFSET, entry.initiatorID, PORT_NAME_LENGTH);
    else if (entry.bProtocolIdentifier == SSP2_ACLENTRY::PROTOCOL_FIBRE_CHANNEL)
        std::memcpy(page + FIBRE_CHANNEL_NAME_OFFSET, entry.initiatorID, PORT_NAME_LENGTH);
}

// The distinct logical units of the entry below the bound, ascending.
std::vector<std::uint16_t> unitsBelow(const SSP2_ACLENTRY& entry, std::uint16_t bound)
{
    std::vector<std::uint16_t> units;
    for (std::uint16_t unit : entry.wLogicalDriveList) {
        if (unit < bound)
            units.push_back(unit);
    }
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

// Flat space addressing of the unit, in the LUN and the default LUN fields.
void writeLunDescriptor(std::uint8_t* descriptor, std::uint16_t unit)
{
    const auto high = static_cast<std::uint8_t>(FLAT_SPACE_ADDRESSING | ((unit >> 8) & 0x3F));
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    for (std::size_t field : {LUN_OFFSET, DEFAULT_LUN_OFFSET}) {
        descriptor[field] = high;
        descriptor[field + 1] = low;
    }
}

// Writes the ACE page of the entry and returns its size.
std::uint32_t writePage(std::uint8_t* page, const SSP2_ACLENTRY& entry, std::uint16_t bound)
{
    page[0] = entry.isGrantAll ? PAGE_GRANTED_ALL : PAGE_GRANTED;
    storeBigEndian16(page + IDENTIFIER_LENGTH_OFFSET, IDENTIFIER_LENGTH);
    writeIdentifier(page, entry);
    std::uint32_t descriptors = 0;
    if (!entry.isGrantAll) {
        for (std::uint16_t unit : unitsBelow(entry, bound))
            writeLunDescriptor(page + PAGE_HEADER_LENGTH + LUN_DESCRIPTOR_LENGTH * descriptors++, unit);
    }
    storeBigEndian16(page + PAGE_LENGTH_OFFSET,
                     static_cast<std::uint16_t>(PAGE_LENGTH_WITHOUT_LUNS + LUN_DESCRIPTOR_LENGTH * descriptors));
    return PAGE_HEADER_LENGTH + LUN_DESCRIPTOR_LENGTH * descriptors;
}

std::uint16_t lunBound(SCSIDevice* device)
{
    auto* controller = dynamic_cast<TOLKDevice*>(device);
    return controller != nullptr ? controller->getMaxLogicalDrives() : SSP2ManageACL::DEFAULT_LUN_BOUND;
}

} // namespace

bool SSP2ReportACL::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    m_entries->clear();
    std::uint8_t header[REPORT_HEADER_LENGTH] = {};
    auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_IN, REPORT_ACL, true, REPORT_HEADER_LENGTH);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, header, REPORT_HEADER_LENGTH))
        return false;
    *m_generation = reportedGeneration(header);
    std::uint64_t total = std::uint64_t{loadBigEndian32(header)} + 4;
    const std::uint32_t limit = device->getMaxTransferLength();
    if (limit != 0 && total > limit)
        total = limit;
    const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, MAX_REPORT_LENGTH));
    std::vector<std::uint8_t> reply(std::max(length, REPORT_HEADER_LENGTH));
    cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_IN, REPORT_ACL, true, length);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), length))
        return false;
    const std::uint64_t returned = std::uint64_t{loadBigEndian32(reply.data())} + 4;
    if (readPages(reply.data(), static_cast<std::uint32_t>(std::min<std::uint64_t>(returned, length))))
        return true;
    m_entries->clear();
    return false;
}

// One entry per page whose 32-byte header lies inside the returned data; false at the first
// page that is not one.
bool SSP2ReportACL::readPages(const std::uint8_t* reply, std::uint32_t length)
{
    std::uint32_t position = REPORT_HEADER_LENGTH;
    for (std::uint32_t pages = 0; pages < MAX_PAGES && position + PAGE_HEADER_LENGTH <= length; ++pages) {
        const std::uint8_t* page = reply + position;
        if (!isAccessControlPage(page))
            return false;
        SSP2_ACLENTRY entry = readPageEntry(page);
        const std::uint32_t count = lunDescriptorCount(page);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t offset = position + PAGE_HEADER_LENGTH + LUN_DESCRIPTOR_LENGTH * i;
            if (offset + LUN_DESCRIPTOR_LENGTH > length)
                break;
            const std::uint8_t* lun = reply + offset + LUN_OFFSET;
            entry.wLogicalDriveList.push_back(static_cast<std::uint16_t>(((lun[0] & 0x3F) << 8) | lun[1]));
        }
        m_entries->push_back(entry);
        position += PAGE_HEADER_LENGTH + LUN_DESCRIPTOR_LENGTH * count;
    }
    return true;
}

bool SSP2ManageACL::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const std::uint16_t bound = lunBound(device);
    const auto pages = static_cast<std::uint32_t>(std::min<std::size_t>(m_entries->size(), SSP2ReportACL::MAX_PAGES));
    const std::uint32_t size = PARAMETER_HEADER_LENGTH + pages * (PAGE_HEADER_LENGTH + LUN_DESCRIPTOR_LENGTH * bound);
    std::vector<std::uint8_t> list(size);
    placeParameterHeader(list.data(), m_newAccessCode, m_generation);
    std::uint32_t used = PARAMETER_HEADER_LENGTH;
    std::uint32_t written = 0;
    for (const SSP2_ACLENTRY& entry : *m_entries) {
        if (written++ == pages)
            break;
        used += writePage(list.data() + used, entry, bound);
    }
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_OUT, MANAGE_ACL, false, used);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, list.data(), size);
}

bool SSP2DisableACL::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::uint8_t list[DISABLE_LIST_LENGTH] = {};
    AccessCode::place(list + DISABLE_CODE_OFFSET, accessCode());
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_OUT, DISABLE_ACCESS_CONTROLS, false,
                                   DISABLE_LIST_LENGTH);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, list, DISABLE_LIST_LENGTH);
}

bool SSP1ReportACL::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::vector<std::uint8_t> reply(SSP1_REPORT_LENGTH);
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_IN, REPORT_ACL, true, SSP1_REPORT_LENGTH);
    m_entries->clear();
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), SSP1_REPORT_LENGTH))
        return false;
    Common::DebugLog().printf("Data Buffer: ");
    *m_state = (reply[SSP1_STATE_OFFSET] & 1) != 0;
    const std::uint32_t count = std::min<std::uint32_t>(loadBigEndian16(&reply[SSP1_COUNT_OFFSET]), MAX_ENTRIES);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* descriptor = reply.data() + SSP1_REPORT_HEADER_LENGTH + SSP1_DESCRIPTOR_LENGTH * i;
        SSP1_ACLENTRY entry;
        std::memcpy(entry.firstValue, descriptor + SSP1_FIRST_VALUE_OFFSET, sizeof entry.firstValue);
        std::memcpy(entry.secondValue, descriptor + SSP1_SECOND_VALUE_OFFSET, sizeof entry.secondValue);
        m_entries->push_back(entry);
    }
    return true;
}

bool SSP1ManageACL::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(m_entries->size(), SSP1ReportACL::MAX_ENTRIES));
    const std::uint32_t length = SSP1_MANAGE_HEADER_LENGTH + SSP1_DESCRIPTOR_LENGTH * count;
    std::vector<std::uint8_t> list(length);
    AccessCode::place(list.data(), accessCode());
    AccessCode::place(list.data() + SSP1_NEW_CODE_OFFSET, m_newAccessCode);
    list[SSP1_STATE_BYTE] = m_state != 0 ? SSP1_STATE_SET : SSP1_STATE_CLEAR;
    std::uint32_t written = 0;
    for (const SSP1_ACLENTRY& entry : *m_entries) {
        if (written == count)
            break;
        std::uint8_t* descriptor = list.data() + SSP1_MANAGE_HEADER_LENGTH + SSP1_DESCRIPTOR_LENGTH * written++;
        for (const auto& [offset, value] : SSP1_DESCRIPTOR_BYTES)
            descriptor[offset] = value;
        descriptor[SSP1_FLAG_OFFSET] = entry.flag & 1;
        std::memcpy(descriptor + SSP1_SECOND_VALUE_OFFSET, entry.secondValue, sizeof entry.secondValue);
        std::memcpy(descriptor + SSP1_FIRST_VALUE_OFFSET, entry.firstValue, sizeof entry.firstValue);
    }
    Common::DebugLog().printf("Data Buffer: ");
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_OUT, SSP1_MANAGE, false, length);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, list.data(), length);
}
