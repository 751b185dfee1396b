#pragma once

#include <cstdint>

#include "common/IPLTable.h"
#include "common/List.h"
#include "common/String.h"

namespace Common {

// The boot device order: a copy of the system environment variable "TQHIPL", device
// numbers into the system IPL table in boot order, 0xFF marking a free place.
class BootOrder {
public:
    static constexpr std::uint32_t tableSize = 16;
    static constexpr std::uint8_t freePlace = 0xFF;

    // Reads the variable and the system IPL table once; the length becomes the number
    // of bytes read. A failed read leaves the copy as it was.
    static void load();
    // Moves the first device whose type name is exactly `typeName` to the front and
    // writes the variable; the write's result, false when no device has the name.
    static bool setFirstBootDevice(const Common::string& typeName);
    // The type names of the devices in boot order, free places left out.
    static Common::list<Common::string> getBootDevices();
    // Moves place `index` to the front; the places before it move back by one. The
    // variable is not written.
    static void bringDeviceToFront(std::uint32_t index);

    inline static std::uint8_t m_THQIPLTable[tableSize] = {freePlace};
    inline static std::uint32_t m_THQIPLTableLength = 0;
    inline static bool m_bootDevicesTableValid = false;
    inline static Collection::IPLTable::Entries m_systemIPLTable;

private:
    static Common::string typeNameAt(std::uint32_t place);
};

} // namespace Common
