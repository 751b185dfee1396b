#pragma once

#include <cstddef>
#include <cstdint>

// Whether the replies a drive of a plain SAS/SATA adapter gives to the reads of its discovery
// hold together as the records they stand for, and how many bytes each must bring to be whole.
// A reply that brought fewer bytes than its record was cut short; a path that counts no bytes
// shows a cut as the zeros after its end, so each check fails the zeros a cut leaves as well as
// bytes changed on the way.
namespace Operations::NonVantisDriveReplies {

// The bytes a vital-product-data page must bring: its 4-byte header and the page length its
// bytes 2-3 state, no more than was asked (a longer page is cut by the asking).
std::size_t vitalProductPageLength(std::uint16_t pageLength, std::size_t asked);
// The same for MODE SENSE (10) data: the mode data length of its bytes 0-1 and those two bytes.
std::size_t modeDataLength(std::uint16_t modeDataLength, std::size_t asked);

// Standard INQUIRY data: product and revision fields of printable characters.
bool standardInquiry(const std::uint8_t* reply, std::size_t size);
// A vital-product-data page of the page code asked for.
bool vitalProductPage(const std::uint8_t* reply, std::size_t size, std::uint8_t pageCode);
// The supported pages (0x00): a list that is not empty (it lists at least itself).
bool supportedPages(const std::uint8_t* reply, std::size_t size);
// The unit serial number page (0x80): a serial number of printable characters that fits.
bool serialNumberPage(const std::uint8_t* reply, std::size_t size);
// READ CAPACITY in host order: a block length a disk can have, not zero (a reply cut short
// leaves zeros) and no larger than 64 KiB. Lengths such as 520 or 528 bytes are a disk's own.
bool blockLength(std::uint32_t length);
// IDENTIFY DEVICE data (strings in reading order): a printable model and serial number, and,
// where the data carry the integrity signature, a checksum over the whole 512 bytes that holds.
// Data without the signature (it is optional) give no checksum to judge.
bool ataIdentify(const std::uint8_t* data, std::size_t size);

} // namespace Operations::NonVantisDriveReplies
