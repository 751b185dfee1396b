#include "common/IPLTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/PhysicalMemory.h"

namespace Collection {

namespace {

constexpr std::uint64_t romImageAddress = 0xF0000;
constexpr std::uint32_t romImageSize = 0x10000;
constexpr char signature[] = "$IPL";
constexpr std::size_t signatureSize = sizeof signature - 1;
constexpr std::uint32_t entrySize = 16;
constexpr std::uint32_t maximumEntries = 16;
constexpr std::uint32_t lastTableStart = 0xFFF0;

struct TypeName {
    std::uint8_t code;
    const char* name;
};

constexpr std::array<TypeName, 10> typeNames = {{
    {0x00, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},
    {0x01, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
    {0x02, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"},
    {0x03, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},
    {0x04, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},
    {0x05, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
    {0x06, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
    {0x10, "ATTR_VALUE_BOOT_DEVICE_ORDER_TRSCONTROLLER"},
    {0x80, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
    {0xFF, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"},
}};

std::uint16_t little16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Offset of the first signature in the image, or the image size when there is none.
std::uint32_t findSignature(const std::vector<std::uint8_t>& image)
{
    const auto found = std::search(image.begin(), image.end(), signature, signature + signatureSize);
    return static_cast<std::uint32_t>(found - image.begin());
}

Common::istring textAt(const std::vector<std::uint8_t>& image, std::uint16_t offset)
{
    const auto start = image.begin() + offset;
    const auto end = std::find(start, image.end(), 0);
    return Common::istring(reinterpret_cast<const char*>(image.data()) + offset,
                           static_cast<Common::size_type>(end - start));
}

IPLTable::IPL_TABLE_ENTRY decodeEntry(const std::vector<std::uint8_t>& image, const std::uint8_t* bytes)
{
    IPLTable::IPL_TABLE_ENTRY entry;
    entry.deviceType = little16(bytes);
    entry.pciBus = bytes[11];
    entry.pciDevice = static_cast<std::uint8_t>(bytes[10] >> 3);
    entry.pciFunction = static_cast<std::uint8_t>(bytes[10] & 0x07);
    entry.typeName = IPLTable::typeName(entry.deviceType);
    entry.description = textAt(image, little16(bytes + 8));
    return entry;
}

} // namespace

Common::istring IPLTable::typeName(std::uint16_t deviceType)
{
    const auto code = static_cast<std::uint8_t>(deviceType);
    for (const TypeName& known : typeNames) {
        if (known.code == code)
            return Common::istring(known.name);
    }
    return Common::istring();
}

void IPLTable::load(Entries& table)
{
    std::vector<std::uint8_t> image(romImageSize);
    const std::uint64_t address = romImageAddress;
    const std::uint32_t length = romImageSize;
    if (!Common::readPhysicalMemory(&address, image.data(), &length))
        return;
    const std::uint32_t found = findSignature(image);
    if (found == romImageSize)
        return;
    const std::uint32_t start = found + signatureSize;
    if (start > lastTableStart)
        return;
    for (std::uint32_t index = 0; index < maximumEntries; ++index) {
        const std::uint32_t offset = start + index * entrySize;
        if (offset + entrySize > romImageSize)
            return;
        const std::uint8_t* bytes = image.data() + offset;
        if (little16(bytes) == 0)
            return;
        table[index] = decodeEntry(image, bytes);
    }
}

IPLTable::IPL_TABLE_ENTRY IPLTable::getEntry(Entries& table, std::uint32_t deviceNumber)
{
    const auto count = static_cast<std::uint32_t>(table.size());
    return table[deviceNumber < count ? deviceNumber : count - 1];
}

} // namespace Collection
