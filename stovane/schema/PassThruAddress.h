#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "transport/ConcretePassThruDevice.h"

// How the device classes behind a controller's pass-through read their address: the
// controller's information-manager handle (bytes 0-3) and the target's 8-byte physical-device
// address as the controller's physical-LUN report gives it (bytes 4-11). A target is known by
// its 8-byte address alone; the handle only says which controller passes commands on.
namespace Schema::PassThru {

using Address = ConcretePassThruDevice::Address;

inline constexpr std::size_t TARGET_OFFSET = sizeof(std::uint32_t);

// The address byte at the index (0-11), in memory order.
inline std::uint8_t addressByte(const Address& address, std::size_t index)
{
    std::uint8_t bytes[sizeof(Address)];
    std::memcpy(bytes, address.data(), sizeof bytes);
    return bytes[index];
}

// Both name the same target: equal 8-byte addresses, whatever the handles.
inline bool isSameTarget(const Address& left, const Address& right)
{
    return std::memcmp(left.data() + 1, right.data() + 1, sizeof(Address) - TARGET_OFFSET) == 0;
}

// The controller's handle is set: commands can be passed on.
inline bool isReachable(const Address& address)
{
    return address[0] != 0;
}

// The drive number under which the controller's own commands reach the target: the 14-bit
// number of the last two address bytes less 256, kept to 16 bits (so numbers below 256
// wrap around).
inline std::uint16_t deviceNumber(const Address& address)
{
    constexpr unsigned HIGH_MASK = 0x3F;
    constexpr unsigned BIAS = 256;
    const unsigned high = addressByte(address, 11) & HIGH_MASK;
    return static_cast<std::uint16_t>((high << 8) + addressByte(address, 10) - BIAS);
}

}  // namespace Schema::PassThru
