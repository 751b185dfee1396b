#pragma once

#include <cstdint>

#include "common/Map.h"
#include "common/String.h"

namespace Collection {

// The system IPL table: the boot devices that the system ROM lists after its "$IPL"
// signature, by device number.
class IPLTable {
public:
    struct IPL_TABLE_ENTRY {
        std::uint16_t deviceType = 0;
        std::uint8_t pciBus = 0;
        std::uint8_t pciDevice = 0;
        std::uint8_t pciFunction = 0;
        Common::istring typeName;
        Common::istring description;
    };
    using Entries = Common::map<std::uint32_t, IPL_TABLE_ENTRY>;

    // Reads the ROM image and stores its entries by index; the map stays as it is when
    // the image cannot be read or holds no table.
    static void load(Entries& table);
    // The entry of a device number; a number past the table names the last entry.
    static IPL_TABLE_ENTRY getEntry(Entries& table, std::uint32_t deviceNumber);
    // The name of a device type, by its low byte; empty for a type without a name.
    static Common::istring typeName(std::uint16_t deviceType);
};

} // namespace Collection
