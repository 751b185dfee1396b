#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "transport/ConcretePassThruDevice.h"

// Pass-through addresses for the tests of the devices behind a controller's pass-through.
namespace PassThruTest {

using LunAddress = std::array<std::uint8_t, 8>;

// The three address words: the controller's handle, then the 8-byte LUN address byte for
// byte, the way discovery copies it from the physical-LUN report.
struct Address {
    Address(std::uint32_t handle, const LunAddress& lun)
    {
        words[0] = handle;
        std::memcpy(&words[1], lun.data(), lun.size());
    }

    const ConcretePassThruDevice::Address& get() const { return words; }

    ConcretePassThruDevice::Address words{};
};

// A LUN address whose last two bytes (which carry the device number) are the given ones.
inline LunAddress LunEndingWith(std::uint8_t byte6, std::uint8_t byte7, std::uint8_t first = 0)
{
    return LunAddress{first, 0, 0, 0, 0, 0, byte6, byte7};
}

}  // namespace PassThruTest
