#include "commands/DeviceInventoryCommands.h"

#include "commands/BigEndianFields.h"
#include "commands/DeviceIdentificationPage.h"
#include "payload_layouts/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t LUN_ALLOCATION_OFFSET = 6;

constexpr std::uint8_t ALL_PAGES_CURRENT = 0x3F;
constexpr std::size_t MODE_DATA_LENGTH_OFFSET = 0;
constexpr std::size_t VPD_PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t BLOCK_DESCRIPTOR_LENGTH_OFFSET = 6;
constexpr std::uint32_t MODE_PARAMETER_HEADER_LENGTH = 8;
constexpr std::uint8_t PAGE_CODE_MASK = 0x3F;
constexpr std::uint32_t PAGE_HEADER_LENGTH = 2;

Cdb<12> reportPhysicalLunsCdb(std::uint32_t allocationLength)
{
    Cdb<12> cdb{ScsiOperationCode::REPORT_PHYSICAL_LUNS, ReportPhysicalLunsType2::REPLY_TYPE};
    storeBigEndian32(&cdb[LUN_ALLOCATION_OFFSET], allocationLength);
    return cdb;
}

Common::string rawBytes(const std::uint8_t* bytes, std::size_t length)
{
    return Common::string(reinterpret_cast<const char*>(bytes), static_cast<Common::size_type>(length));
}

DEVICE_IDENTIFICATION readIdentification(const std::uint8_t* descriptor)
{
    DEVICE_IDENTIFICATION identification;
    identification.bCodeSet = descriptor[0] & 0x0F;
    identification.bIdentifierType = descriptor[1] & 0x0F;
    identification.bAssociation = (descriptor[1] >> 4) & 0x03;
    identification.bIdentifierLength = descriptor[3];
    identification.bIdentifier =
        rawBytes(descriptor + DeviceIdentificationPage::HEADER_LENGTH, identification.bIdentifierLength);
    return identification;
}

} // namespace

bool ReportPhysicalLunsType2::sendJudged(SCSIDevice* device, ScsiRequest& request, std::uint32_t allocationLength,
                                         std::uint8_t* data)
{
    const auto cdb = reportPhysicalLunsCdb(allocationLength);
    return readJudged(device, request, cdb, data, allocationLength, ReplyConsistency::physicalLunList);
}

bool ReportPhysicalLunsType2::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    startJudging();
    std::array<std::uint8_t, HEADER_LENGTH> header{};
    if (!sendJudged(device, request, HEADER_LENGTH, header.data()))
        return false;
    const std::uint32_t listLength = loadBigEndian32(header.data());
    const std::uint32_t length = listLength + HEADER_LENGTH;
    std::vector<std::uint8_t> reply(length);
    if (!sendJudged(device, request, length, reply.data()))
        return false;
    const std::uint32_t count = listLength / sizeof(PHYSICAL_LUN_ENTRY);
    for (std::uint32_t i = 0; i < count; ++i) {
        PHYSICAL_LUN_ENTRY entry;
        std::memcpy(&entry, reply.data() + HEADER_LENGTH + sizeof entry * i, sizeof entry);
        m_entries.push_back(entry);
    }
    return true;
}

bool VPDPage83::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    m_identifiers.clear();
    std::array<std::uint8_t, DeviceIdentificationPage::REPLY_LENGTH> reply{};
    const Cdb<6> cdb{ScsiOperationCode::INQUIRY, InquiryPage::EVPD, InquiryPage::DEVICE_IDENTIFICATION, 0,
                     DeviceIdentificationPage::REPLY_LENGTH};
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), reply.size()))
        return false;
    m_pageCode = reply[1];
    m_pageLength = loadBigEndian16(reply.data() + VPD_PAGE_LENGTH_OFFSET);
    DeviceIdentificationPage::forEachDescriptor(reply.data(), reply.size(), [this](const std::uint8_t* descriptor) {
        m_identifiers.push_back(readIdentification(descriptor));
    });
    return true;
}

bool ModeSense10::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    m_header = Common::string();
    m_pages.clear();
    std::vector<std::uint8_t> reply(DATA_LENGTH);
    Cdb<10> cdb{ScsiOperationCode::MODE_SENSE_10, 0, ALL_PAGES_CURRENT};
    storeBigEndian16(&cdb[7], static_cast<std::uint16_t>(DATA_LENGTH));
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), DATA_LENGTH))
        return false;
    return takeReply(reply.data());
}

// The mode data length counts from byte 2 and is cut to the bytes the buffer holds; a page
// whose header or body would reach past it ends the walk.
bool ModeSense10::takeReply(const std::uint8_t* reply)
{
    if (reply[0] == 0 && reply[1] == 0 && reply[6] == 0 && reply[7] == 0)
        return false;
    const std::uint32_t total =
        std::min<std::uint32_t>(loadBigEndian16(reply + MODE_DATA_LENGTH_OFFSET) + 2u, DATA_LENGTH);
    const std::uint32_t start = loadBigEndian16(reply + BLOCK_DESCRIPTOR_LENGTH_OFFSET) + MODE_PARAMETER_HEADER_LENGTH;
    if (total <= start)
        return false;
    m_header = rawBytes(reply, start);
    std::uint32_t position = start;
    while (position + PAGE_HEADER_LENGTH <= total) {
        const std::uint32_t size = reply[position + 1] + PAGE_HEADER_LENGTH;
        if (position + size > total)
            break;
        m_pages.insert(PageMap::value_type(reply[position] & PAGE_CODE_MASK, rawBytes(reply + position, size)));
        position += size;
    }
    return true;
}
