#include "common/BootOrder.h"

#include <algorithm>

#include "common/SystemEV.h"

namespace Common {

namespace {

constexpr char variableName[] = "TQHIPL";

} // namespace

void BootOrder::load()
{
    if (m_bootDevicesTableValid)
        return;
    std::uint8_t buffer[tableSize] = {};
    std::uint32_t length = tableSize;
    if (readEV(variableName, buffer, &length)) {
        m_THQIPLTableLength = std::min(length, tableSize);
        std::fill(std::copy(buffer, buffer + m_THQIPLTableLength, m_THQIPLTable), m_THQIPLTable + tableSize, 0);
    }
    Collection::IPLTable::load(m_systemIPLTable);
    m_bootDevicesTableValid = true;
}

Common::string BootOrder::typeNameAt(std::uint32_t place)
{
    return Common::string(Collection::IPLTable::getEntry(m_systemIPLTable, m_THQIPLTable[place]).typeName.c_str());
}

bool BootOrder::setFirstBootDevice(const Common::string& typeName)
{
    load();
    for (std::uint32_t place = 0; place < m_THQIPLTableLength; ++place) {
        if (m_THQIPLTable[place] == freePlace || !(typeNameAt(place) == typeName))
            continue;
        std::uint8_t before[tableSize];
        std::copy(m_THQIPLTable, m_THQIPLTable + tableSize, before);
        bringDeviceToFront(place);
        std::uint32_t length = m_THQIPLTableLength;
        const bool written = writeEV(variableName, m_THQIPLTable, &length);
        // An order that cannot be written is taken back from the copy.
        if (!written)
            std::copy(before, before + tableSize, m_THQIPLTable);
        m_bootDevicesTableValid = false;
        return written;
    }
    return false;
}

Common::list<Common::string> BootOrder::getBootDevices()
{
    load();
    Common::list<Common::string> names;
    for (std::uint32_t place = 0; place < m_THQIPLTableLength; ++place) {
        if (m_THQIPLTable[place] != freePlace)
            names.push_back(typeNameAt(place));
    }
    return names;
}

void BootOrder::bringDeviceToFront(std::uint32_t index)
{
    if (index >= m_THQIPLTableLength)
        return;
    std::rotate(m_THQIPLTable, m_THQIPLTable + index, m_THQIPLTable + index + 1);
}

} // namespace Common
