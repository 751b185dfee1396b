#pragma once

#include "ScriptedDevices.h"
#include "transport/TOLKDevice.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// The bytes written as blank-separated hexadecimal pairs ("12 01 83").
inline std::vector<std::uint8_t> hexBytes(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(pair.c_str(), nullptr, 16)));
    return bytes;
}

// A zero-filled reply of the given size with the bytes placed at the offset.
inline std::vector<std::uint8_t> replyBytes(std::size_t size, std::size_t offset = 0,
                                            const std::vector<std::uint8_t>& bytes = {})
{
    std::vector<std::uint8_t> reply(size);
    std::copy(bytes.begin(), bytes.end(), reply.begin() + static_cast<std::ptrdiff_t>(offset));
    return reply;
}

inline void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

inline void putBigEndian16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(value);
}

// A storage system's face: SCSI commands and the controller-command face with its
// logical-drive limit.
class ScriptedStorageSystem : public ScriptedSCSIDevice, public TOLKDevice {
public:
    std::uint8_t getControllerLocation() override { return 1; }
    std::uint16_t getMaxLogicalDrives() override { return logicalDriveLimit; }
    std::uint16_t getMaxPhysicalDrives() override { return 128; }
    bool sendRequest(TolkRequest&) override { return false; }
    using ScriptedSCSIDevice::sendRequest;
    std::uint32_t getTransferSize(const std::uint8_t&) override { return 0; }
    void setTransferSize(const std::uint8_t&, const std::uint32_t&) override {}

    std::uint16_t logicalDriveLimit = 32;
};

} // namespace TestSupport
