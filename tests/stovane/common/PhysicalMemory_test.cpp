#include "common/PhysicalMemory.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchHostIo.h"

namespace {

// Counts which of the two ways the memory was reached.
class CountingHost : public TestSupport::ScratchHostIo {
public:
    int seeks = 0;
    int mappings = 0;

    off_t lseek(int fd, off_t offset, int whence) override
    {
        ++seeks;
        return ScratchHostIo::lseek(fd, offset, whence);
    }
    void* mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset) override
    {
        ++mappings;
        return ScratchHostIo::mapPhysicalMemory(fd, length, protection, offset);
    }
};

std::vector<std::uint8_t> pattern(std::uint64_t address, std::uint32_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>((address + i) * 7);
    return bytes;
}

struct RangeCase {
    const char* what;
    std::uint64_t address;
    std::uint32_t length;
    bool mapped;
};

TEST(PhysicalMemoryTest, RomAreaIsReadAndOtherRangesAreMapped)
{
    const RangeCase cases[] = {
        {"the ROM image", 0xF0000, 0x10000, false},
        {"start of the ROM area", 0xE0000, 16, false},
        {"ending on the last ROM byte", 0xFFFF0, 16, false},
        {"starting below the ROM area", 0xDFFF0, 32, true},
        {"reaching 1 MiB", 0xFFFF0, 32, true},
        {"low memory", 0x400, 64, true},
    };
    for (const RangeCase& c : cases) {
        CountingHost host;
        host.writePhysicalMemory(c.address, pattern(c.address, c.length));
        host.writePhysicalMemory(0x100100, {0});
        std::vector<std::uint8_t> buffer(c.length);
        EXPECT_TRUE(Common::readPhysicalMemory(&c.address, buffer.data(), &c.length)) << c.what;
        EXPECT_EQ(buffer, pattern(c.address, c.length)) << c.what;
        EXPECT_EQ(host.mappings, c.mapped ? 1 : 0) << c.what;
        EXPECT_EQ(host.seeks, c.mapped ? 0 : 1) << c.what;
    }
}

TEST(PhysicalMemoryTest, AddressesAbove4GiBAreMappedWhole)
{
    CountingHost host;
    const std::uint64_t address = 0x100000010;
    host.writePhysicalMemory(0x10, {'l', 'o', 'w', '!'});
    host.writePhysicalMemory(address, {'h', 'i', 'g', 'h'});
    const std::uint32_t length = 4;
    std::uint8_t buffer[4] = {};
    ASSERT_TRUE(Common::readPhysicalMemory(&address, buffer, &length));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "high");
}

TEST(PhysicalMemoryTest, ShortReadFails)
{
    CountingHost host;
    host.writePhysicalMemory(0xF0000, {1, 2, 3});
    const std::uint64_t address = 0xF0000;
    const std::uint32_t length = 16;
    std::uint8_t buffer[16] = {};
    EXPECT_FALSE(Common::readPhysicalMemory(&address, buffer, &length));
}

TEST(PhysicalMemoryTest, BadRequestsFail)
{
    CountingHost host;
    std::uint8_t buffer[16] = {};
    const std::uint64_t rom = 0xF0000;
    const std::uint64_t top = ~std::uint64_t{0} - 4;
    const std::uint32_t length = 16;
    const std::uint32_t none = 0;
    EXPECT_FALSE(Common::readPhysicalMemory(&rom, buffer, &length)) << "no /dev/mem";
    host.writePhysicalMemory(rom, std::vector<std::uint8_t>(16, 1));
    EXPECT_FALSE(Common::readPhysicalMemory(&rom, buffer, &none)) << "zero length";
    EXPECT_FALSE(Common::readPhysicalMemory(&top, buffer, &length)) << "range past the largest address";
    EXPECT_FALSE(Common::readPhysicalMemory(nullptr, buffer, &length));
    EXPECT_FALSE(Common::readPhysicalMemory(&rom, nullptr, &length));
    EXPECT_FALSE(Common::readPhysicalMemory(&rom, buffer, nullptr));
}

} // namespace
