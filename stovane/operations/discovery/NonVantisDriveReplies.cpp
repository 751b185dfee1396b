/*
 * Judges whether the replies of a drive hold together and works out how many bytes a page must
 * bring. The checks keep no state and look only at the buffer and size they are given. Each buffer
 * check tests the size before it reads a field, and text must be printable, so zeros in place of
 * text fail.
 */
#include "operations/discovery/NonVantisDriveReplies.h"

#include <algorithm>
#include <numeric>

namespace Operations::NonVantisDriveReplies {

namespace {

constexpr std::size_t TEXT_START = 16; // the product and revision follow each other
constexpr std::size_t TEXT_END = 36;
constexpr std::size_t PAGE_CODE_OFFSET = 1;
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t SERIAL_LENGTH_OFFSET = 3;
constexpr std::size_t PAGE_HEADER_LENGTH = 4;
constexpr std::size_t MODE_DATA_LENGTH_FIELD = 2;
constexpr std::uint8_t SUPPORTED_PAGES = 0x00;
constexpr std::uint8_t SERIAL_NUMBER_PAGE = 0x80;
constexpr std::uint32_t LARGEST_BLOCK = 64 * 1024;
constexpr std::size_t ATA_SERIAL = 20;
constexpr std::size_t ATA_SERIAL_WIDTH = 20;
constexpr std::size_t ATA_MODEL = 54;
constexpr std::size_t ATA_MODEL_WIDTH = 40;
constexpr std::size_t ATA_IDENTIFY_SIZE = 512;
constexpr std::size_t ATA_SIGNATURE_OFFSET = 510;
constexpr std::uint8_t ATA_INTEGRITY_SIGNATURE = 0xA5;

// A width of 0 passes, so a caller with a variable length must rule out 0 itself.
bool printable(const std::uint8_t* text, std::size_t width)
{
    return std::all_of(text, text + width, [](std::uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// The high byte comes first: 0x01 0x02 gives 258. The caller must have made sure of the 4 header
// bytes.
std::size_t pageLength(const std::uint8_t* reply)
{
    return static_cast<std::size_t>(reply[PAGE_LENGTH_OFFSET]) << 8 | reply[PAGE_LENGTH_OFFSET + 1];
}

} // namespace

std::size_t vitalProductPageLength(std::uint16_t pageLength, std::size_t asked)
{
    // A page length of 60 with 255 asked gives 64; a page length of 300 gives 255.
    return std::min(PAGE_HEADER_LENGTH + pageLength, asked);
}

std::size_t modeDataLength(std::uint16_t modeDataLength, std::size_t asked)
{
    // The stated length leaves out its own two bytes, so 22 means 24 bytes in all.
    return std::min(MODE_DATA_LENGTH_FIELD + modeDataLength, asked);
}

bool standardInquiry(const std::uint8_t* reply, std::size_t size)
{
    return size >= TEXT_END && printable(reply + TEXT_START, TEXT_END - TEXT_START);
}

bool vitalProductPage(const std::uint8_t* reply, std::size_t size, std::uint8_t pageCode)
{
    return size >= PAGE_HEADER_LENGTH && reply[PAGE_CODE_OFFSET] == pageCode;
}

bool supportedPages(const std::uint8_t* reply, std::size_t size)
{
    // The page check must stay first, as it proves that the length bytes are there.
    return vitalProductPage(reply, size, SUPPORTED_PAGES) && pageLength(reply) > 0;
}

bool serialNumberPage(const std::uint8_t* reply, std::size_t size)
{
    // A serial number of 20 characters needs a reply of at least 24 bytes. A reply shorter than
    // the header gets length 0 and fails.
    const std::size_t length = size >= PAGE_HEADER_LENGTH ? reply[SERIAL_LENGTH_OFFSET] : 0;
    return vitalProductPage(reply, size, SERIAL_NUMBER_PAGE) && length > 0 && PAGE_HEADER_LENGTH + length <= size &&
           printable(reply + PAGE_HEADER_LENGTH, length);
}

bool blockLength(std::uint32_t length)
{
    return length != 0 && length <= LARGEST_BLOCK;
}

bool ataIdentify(const std::uint8_t* data, std::size_t size)
{
    if (size < ATA_IDENTIFY_SIZE || !printable(data + ATA_SERIAL, ATA_SERIAL_WIDTH) || !printable(data + ATA_MODEL, ATA_MODEL_WIDTH))
        return false;
    // The cast keeps the low byte of the sum: 0x1300 passes and 0x1301 fails.
    return data[ATA_SIGNATURE_OFFSET] != ATA_INTEGRITY_SIGNATURE ||
           static_cast<std::uint8_t>(std::accumulate(data, data + ATA_IDENTIFY_SIZE, 0u)) == 0;
}

} // namespace Operations::NonVantisDriveReplies
