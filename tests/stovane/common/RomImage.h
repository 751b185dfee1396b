#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScratchHostIo.h"

// Builds a system ROM image at 0xF0000 with an "$IPL" table, for the boot-order tests.
class RomImage {
public:
    static constexpr std::uint64_t base = 0xF0000;

    struct Device {
        std::uint16_t type;
        std::uint8_t bus;
        std::uint8_t device;
        std::uint8_t function;
        std::string description;
    };

    // The table right after the signature at `signatureOffset`; descriptions from 0x8000.
    static void write(TestSupport::ScratchHostIo& host, const std::vector<Device>& devices,
                      std::uint32_t signatureOffset = 0x100)
    {
        std::vector<std::uint8_t> image(0x10000, 0);
        std::copy_n("$IPL", 4, image.begin() + signatureOffset);
        std::uint32_t text = 0x8000;
        std::uint32_t entry = signatureOffset + 4;
        for (const Device& d : devices) {
            image[entry] = static_cast<std::uint8_t>(d.type);
            image[entry + 1] = static_cast<std::uint8_t>(d.type >> 8);
            image[entry + 2] = 0xAA; // unread bytes must not matter
            image[entry + 8] = static_cast<std::uint8_t>(text);
            image[entry + 9] = static_cast<std::uint8_t>(text >> 8);
            image[entry + 10] = static_cast<std::uint8_t>(d.device << 3 | d.function);
            image[entry + 11] = d.bus;
            std::copy(d.description.begin(), d.description.end(), image.begin() + text);
            text += static_cast<std::uint32_t>(d.description.size()) + 1;
            entry += 16;
        }
        host.writePhysicalMemory(base, image);
    }
};
