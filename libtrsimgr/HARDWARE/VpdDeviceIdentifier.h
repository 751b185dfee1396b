#pragma once

#include <cstdint>
#include <string>

class ScsiDevice;

// The identifier of a SCSI disk as the operating system sees it: the first identification
// descriptor of its VPD page 0x83, as 32 upper-case hexadecimal digits; empty when the disk
// does not answer the page or the page or its first descriptor is empty. It renders the 16
// bytes as a logical drive renders its identifier (Hardware::DefaultLogicalDrive::uniqueId),
// so equal identifiers give equal texts.
class GetVPDDeviceIdentifier {
public:
    std::string operator()(ScsiDevice* disk) const;
};

// The 16 bytes at `identifier` as 32 upper-case hexadecimal digits, in byte order.
std::string VPDDeviceIdentifierFrom(const std::uint8_t* identifier);
