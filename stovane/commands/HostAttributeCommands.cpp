#include "commands/HostAttributeCommands.h"

#include "payload_layouts/ScsiOperationCodes.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t HOST_ATTRIBUTES_SERVICE_ACTION = 0x19;
constexpr std::uint8_t HOST_MODES_SERVICE_ACTION = 0x18;

// Host attribute descriptor, 40 bytes.
constexpr std::uint32_t ATTRIBUTE_DESCRIPTOR_LENGTH = 40;
constexpr std::size_t MODE_NUMBER_OFFSET = 0;
constexpr std::size_t STATUS_OFFSET = 1;
constexpr std::size_t WWPN_OFFSET = 8;
constexpr std::size_t ALIAS_OFFSET = 16;
constexpr std::size_t LUN_OFFSET_OFFSET = 32;
constexpr std::uint8_t REMOVE_BIT = 0x80;

// Host mode descriptor, 20 bytes: the number, then the NUL-padded name in bytes 4-19.
constexpr std::uint32_t MODE_DESCRIPTOR_LENGTH = 20;
constexpr std::size_t MODE_NAME_OFFSET = 4;
constexpr std::size_t MODE_NAME_LENGTH = 16;

constexpr std::uint32_t ATTRIBUTES_ALLOCATION =
    AccessCodeCommand::REPORT_HEADER_LENGTH + ATTRIBUTE_DESCRIPTOR_LENGTH * ReportHostAttributes::MAX_ENTRIES;
constexpr std::uint32_t MODES_ALLOCATION =
    AccessCodeCommand::REPORT_HEADER_LENGTH + MODE_DESCRIPTOR_LENGTH * ReportHostModes::MAX_MODES;
static_assert(ATTRIBUTES_ALLOCATION == 5088 && MODES_ALLOCATION == 2588);

HOST_MODE_ATTRIBUTE readAttribute(const std::uint8_t* descriptor)
{
    HOST_MODE_ATTRIBUTE entry{};
    entry.bHostModeNumber = descriptor[MODE_NUMBER_OFFSET];
    entry.bHostStatus = descriptor[STATUS_OFFSET];
    std::memcpy(entry.bWWPN, descriptor + WWPN_OFFSET, sizeof entry.bWWPN);
    std::memcpy(entry.bHostAlias, descriptor + ALIAS_OFFSET, sizeof entry.bHostAlias);
    std::memcpy(entry.dwLUNOffset, descriptor + LUN_OFFSET_OFFSET, sizeof entry.dwLUNOffset);
    return entry;
}

void writeAttribute(std::uint8_t* descriptor, const HOST_MODE_ATTRIBUTE& entry)
{
    descriptor[MODE_NUMBER_OFFSET] = entry.bHostModeNumber;
    descriptor[STATUS_OFFSET] = (entry.bRemove & 1) ? REMOVE_BIT : 0;
    std::memcpy(descriptor + WWPN_OFFSET, entry.bWWPN, sizeof entry.bWWPN);
    std::memcpy(descriptor + ALIAS_OFFSET, entry.bHostAlias, sizeof entry.bHostAlias);
}

} // namespace

bool ReportHostAttributes::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_IN, HOST_ATTRIBUTES_SERVICE_ACTION, true,
                                   ATTRIBUTES_ALLOCATION);
    std::vector<std::uint8_t> reply(ATTRIBUTES_ALLOCATION);
    m_entries->clear();
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), ATTRIBUTES_ALLOCATION))
        return false;
    *m_generation = reportedGeneration(reply.data());
    const std::uint32_t count = reportedCount(reply.data(), ATTRIBUTE_DESCRIPTOR_LENGTH, MAX_ENTRIES);
    for (std::uint32_t i = 0; i < count; ++i)
        m_entries->push_back(readAttribute(reply.data() + REPORT_HEADER_LENGTH + ATTRIBUTE_DESCRIPTOR_LENGTH * i));
    return true;
}

bool MaintainHostAttributes::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto length = static_cast<std::uint32_t>(PARAMETER_HEADER_LENGTH + ATTRIBUTE_DESCRIPTOR_LENGTH * m_entries->size());
    std::vector<std::uint8_t> list(length);
    placeParameterHeader(list.data(), m_newAccessCode, m_generation);
    std::uint32_t written = 0;
    for (const HOST_MODE_ATTRIBUTE& entry : *m_entries) {
        if (written == ReportHostAttributes::MAX_ENTRIES)
            break;
        writeAttribute(list.data() + PARAMETER_HEADER_LENGTH + ATTRIBUTE_DESCRIPTOR_LENGTH * written, entry);
        ++written;
    }
    const auto cdb = managementCdb(ScsiOperationCode::ACCESS_CONTROL_OUT, HOST_ATTRIBUTES_SERVICE_ACTION, false, length);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, list.data(), length);
}

bool ReportHostModes::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb =
        managementCdb(ScsiOperationCode::ACCESS_CONTROL_IN, HOST_MODES_SERVICE_ACTION, true, MODES_ALLOCATION);
    std::vector<std::uint8_t> reply(MODES_ALLOCATION);
    m_modes->clear();
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), MODES_ALLOCATION))
        return false;
    *m_generation = reportedGeneration(reply.data());
    const std::uint32_t count = reportedCount(reply.data(), MODE_DESCRIPTOR_LENGTH, MAX_MODES);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* descriptor = reply.data() + REPORT_HEADER_LENGTH + MODE_DESCRIPTOR_LENGTH * i;
        const char* name = reinterpret_cast<const char*>(descriptor + MODE_NAME_OFFSET);
        m_modes->insert(HostModeMap::value_type(descriptor[0], Common::string(name, static_cast<Common::size_type>(
                                                                                      strnlen(name, MODE_NAME_LENGTH)))));
    }
    return true;
}
