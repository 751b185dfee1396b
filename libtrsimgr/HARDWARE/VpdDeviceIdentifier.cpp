/*
 * Sends a disk one INQUIRY for VPD page 0x83 and renders the 16 bytes behind the first
 * descriptor's header as hexadecimal text; a failed command gives an empty string.
 */
#include "libtrsimgr/HARDWARE/VpdDeviceIdentifier.h"

#include <cstdio>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"

namespace {

// The largest value that fits the one CDB byte it is cast to.
constexpr std::uint32_t pageLength = 255;
constexpr std::size_t identifierBytes = 16;
constexpr std::size_t pageLengthLowByte = 3;
constexpr std::size_t firstDescriptorLength = 7;
constexpr std::size_t firstIdentifier = 8;

} // namespace

std::string GetVPDDeviceIdentifier::operator()(ScsiDevice* disk) const
{
    std::uint8_t cdb[] = {0x12, 0x01, 0x83, 0x00, static_cast<std::uint8_t>(pageLength), 0x00};
    // Zeroed, so a reply that ends before byte 7 leaves that length zero and yields no identifier.
    std::uint8_t page[pageLength] = {};
    ReveVad::REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = page;
    request.dataLength = pageLength;
    const std::uint32_t result = disk->funcControlObjInfo(ReveVad::Direction::fromDevice, &request, nullptr);
    const bool good = Hardware::Commands::isGood(result, request.scsiStatus, request.commandStatus) &&
                      page[pageLengthLowByte] != 0 && page[firstDescriptorLength] != 0;
    return good ? VPDDeviceIdentifierFrom(page + firstIdentifier) : std::string();
}

std::string VPDDeviceIdentifierFrom(const std::uint8_t* identifier)
{
    std::string text;
    for (std::size_t i = 0; i < identifierBytes; ++i) {
        // Two digits and the NUL; 0x0A becomes "0A", keeping the leading zero.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", identifier[i]);
        text += digits;
    }
    return text;
}
