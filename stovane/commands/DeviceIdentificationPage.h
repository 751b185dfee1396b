#pragma once

#include "payload_layouts/ScsiOperationCodes.h"

#include <cstddef>
#include <cstdint>

// The device identification page (INQUIRY page 0x83) as the command layer reads it: a 4-byte
// page header whose byte 3 is the page length, then designation descriptors of { code set,
// association and designator type, reserved, designator length, designator }.
namespace DeviceIdentificationPage {

// Both readers ask for and receive at most this many bytes.
inline constexpr std::uint32_t REPLY_LENGTH = 157;
// Pages of this length or shorter hold no usable descriptor.
inline constexpr std::uint8_t MIN_PAGE_LENGTH = 28;
inline constexpr std::size_t HEADER_LENGTH = 4;

// Calls visit(descriptor) for every descriptor that starts inside the page length and ends
// inside the received bytes, in order; a descriptor reaching past the received bytes ends the
// walk. A reply for another page, or a page shorter than 28 bytes, has no descriptors.
template <class Visit>
void forEachDescriptor(const std::uint8_t* reply, std::size_t received, Visit visit)
{
    if (received < HEADER_LENGTH || reply[1] != InquiryPage::DEVICE_IDENTIFICATION || reply[3] < MIN_PAGE_LENGTH)
        return;
    const std::size_t end = HEADER_LENGTH + reply[3];
    std::size_t position = HEADER_LENGTH;
    while (position < end && position + HEADER_LENGTH <= received) {
        const std::size_t next = position + HEADER_LENGTH + reply[position + 3];
        if (next > received)
            return;
        visit(reply + position);
        position = next;
    }
}

} // namespace DeviceIdentificationPage
