#include "simulator/devices/controllers/AccessListReplies.h"

#include <cstring>

#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

constexpr std::size_t REPORT_HEADER_SIZE = 8;
// The data length counts the bytes after itself: the generation, then the pages.
constexpr std::uint32_t GENERATION_BYTES = 4;
constexpr std::size_t PAGE_HEADER_SIZE = 32;
constexpr std::size_t LUN_DESCRIPTOR_SIZE = 20;
constexpr std::uint16_t PAGE_LENGTH_WITHOUT_LUNS = 28;
constexpr std::uint8_t GRANTED = 0x00;
constexpr std::uint8_t GRANTED_ALL = 0x01;
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t IDENTIFIER_TYPE_OFFSET = 5;
constexpr std::uint8_t TRANSPORT_ID = 0x01;
constexpr std::size_t IDENTIFIER_LENGTH_OFFSET = 6;
constexpr std::uint16_t IDENTIFIER_LENGTH = 24;
constexpr std::size_t IDENTIFIER_OFFSET = 8;
constexpr std::uint8_t FIBRE_CHANNEL_PROTOCOL = 0x00;
// A Fibre Channel TransportID holds its port name at byte 8.
constexpr std::size_t PORT_NAME_OFFSET = IDENTIFIER_OFFSET + 8;
constexpr std::size_t LUN_OFFSET = 4;
constexpr std::size_t DEFAULT_LUN_OFFSET = 12;
constexpr std::uint8_t FLAT_SPACE_ADDRESSING = 0x40;

constexpr std::size_t MODE_DESCRIPTOR_SIZE = 20;
constexpr std::size_t MODE_NAME_OFFSET = 4;
constexpr std::size_t MODE_NAME_WIDTH = 16;
constexpr std::size_t ATTRIBUTE_DESCRIPTOR_SIZE = 40;
constexpr std::size_t ATTRIBUTE_PORT_NAME_OFFSET = 8;
constexpr std::size_t ATTRIBUTE_ALIAS_OFFSET = 16;
constexpr std::size_t ATTRIBUTE_ALIAS_WIDTH = 16;
constexpr std::size_t ATTRIBUTE_LUN_OFFSET_OFFSET = 32;

std::string page(const PresentedInitiatorDescription& initiator)
{
    const std::size_t units = initiator.allLogicalDrives ? 0 : initiator.logicalDrives.size();
    std::string bytes(PAGE_HEADER_SIZE + LUN_DESCRIPTOR_SIZE * units, '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(bytes.data());
    at[0] = initiator.allLogicalDrives ? GRANTED_ALL : GRANTED;
    Bytes::putBig16(at + PAGE_LENGTH_OFFSET, static_cast<std::uint32_t>(PAGE_LENGTH_WITHOUT_LUNS + LUN_DESCRIPTOR_SIZE * units));
    at[IDENTIFIER_TYPE_OFFSET] = TRANSPORT_ID;
    Bytes::putBig16(at + IDENTIFIER_LENGTH_OFFSET, IDENTIFIER_LENGTH);
    at[IDENTIFIER_OFFSET] = FIBRE_CHANNEL_PROTOCOL;
    Bytes::putBig64(at + PORT_NAME_OFFSET, initiator.portWwn);
    for (std::size_t n = 0; n < units; ++n) {
        const unsigned unit = initiator.logicalDrives[n];
        std::uint8_t* descriptor = at + PAGE_HEADER_SIZE + LUN_DESCRIPTOR_SIZE * n;
        for (std::size_t field : {LUN_OFFSET, DEFAULT_LUN_OFFSET}) {
            descriptor[field] = static_cast<std::uint8_t>(FLAT_SPACE_ADDRESSING | ((unit >> 8) & 0x3F));
            descriptor[field + 1] = static_cast<std::uint8_t>(unit & 0xFF);
        }
    }
    return bytes;
}

// A report: the header (data length, generation 0), then the descriptors.
std::string withReportHeader(const std::string& descriptors)
{
    std::string report(REPORT_HEADER_SIZE, '\0');
    Bytes::putBig32(reinterpret_cast<std::uint8_t*>(report.data()), static_cast<std::uint32_t>(descriptors.size() + GENERATION_BYTES));
    return report + descriptors;
}

unsigned hostModeNumber(const std::string& name)
{
    for (std::size_t n = 0; n < hostModeNames().size(); ++n) {
        if (hostModeNames()[n] == name)
            return static_cast<unsigned>(n + 1);
    }
    return 0;
}

} // namespace

bool carriesAccessCode(const std::uint8_t* codeField, const PresentationDescription& presentation)
{
    std::uint8_t expected[MANAGEMENT_CODE_LENGTH] = {};
    std::memcpy(expected, presentation.accessCode.data(), std::min(presentation.accessCode.size(), MANAGEMENT_CODE_LENGTH));
    return std::memcmp(codeField, expected, MANAGEMENT_CODE_LENGTH) == 0;
}

std::string accessListReport(const PresentationDescription& presentation)
{
    std::string pages;
    for (const PresentedInitiatorDescription& initiator : presentation.initiators)
        pages += page(initiator);
    return withReportHeader(pages);
}

std::string hostModesReport()
{
    std::string descriptors(MODE_DESCRIPTOR_SIZE * hostModeNames().size(), '\0');
    for (std::size_t n = 0; n < hostModeNames().size(); ++n) {
        descriptors[MODE_DESCRIPTOR_SIZE * n] = static_cast<char>(n + 1);
        descriptors.replace(MODE_DESCRIPTOR_SIZE * n + MODE_NAME_OFFSET, std::min(hostModeNames()[n].size(), MODE_NAME_WIDTH), hostModeNames()[n]);
    }
    return withReportHeader(descriptors);
}

std::string hostAttributesReport(const PresentationDescription& presentation)
{
    std::string descriptors;
    for (const PresentedInitiatorDescription& initiator : presentation.initiators) {
        std::string descriptor(ATTRIBUTE_DESCRIPTOR_SIZE, '\0');
        descriptor[0] = static_cast<char>(hostModeNumber(initiator.hostMode.empty() ? hostModeNames().front() : initiator.hostMode));
        auto* at = reinterpret_cast<std::uint8_t*>(descriptor.data());
        Bytes::putBig64(at + ATTRIBUTE_PORT_NAME_OFFSET, initiator.portWwn);
        descriptor.replace(ATTRIBUTE_ALIAS_OFFSET, std::min(initiator.connectionName.size(), ATTRIBUTE_ALIAS_WIDTH),
                           initiator.connectionName, 0, ATTRIBUTE_ALIAS_WIDTH);
        Bytes::putBig32(at + ATTRIBUTE_LUN_OFFSET_OFFSET, initiator.lunOffset);
        descriptors += descriptor;
    }
    return withReportHeader(descriptors);
}

std::string serverNameTable(const PresentationDescription& presentation, std::size_t size)
{
    std::string table(size, '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(table.data());
    std::uint16_t count = 0;
    const auto put = [&](std::uint64_t port, const std::string& name) {
        const std::size_t entry = SERVER_ENTRIES_OFFSET + SERVER_ENTRY_SIZE * count;
        if (name.empty() || entry + SERVER_ENTRY_SIZE > size)
            return;
        std::memcpy(at + entry, name.data(), std::min(name.size(), SERVER_NAME_WIDTH));
        Bytes::putBig64(at + entry + SERVER_ID_OFFSET, port);
        ++count;
    };
    for (const PresentedInitiatorDescription& initiator : presentation.initiators)
        put(initiator.portWwn, initiator.connectionName);
    for (const NamedInitiatorDescription& initiator : presentation.namedInitiators)
        put(initiator.portWwn, initiator.connectionName);
    std::memcpy(at, &count, sizeof count);
    return table;
}

} // namespace Simulator
