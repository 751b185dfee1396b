#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include <sys/mman.h>

#include "platform/kernel/SystemRomInterface.h"
#include "support/ScratchHostIo.h"

namespace TrsimgrTest {

// A scratch host whose "/dev/mem" is a ROM image the test lays out, and whose ROM calls are
// answered by the services the test places at physical addresses. The mapping is a private
// copy of the image (no execute permission is asked of the scratch folder).
class RomImageHost : public TestSupport::ScratchHostIo {
public:
    using Service = std::function<void(Kernel::Rom::Registers&)>;

    RomImageHost() { writePhysicalMemory(Kernel::Rom::AREA_LAST, {0}); }

    // The maker's signature, and the variable store's when `variables`.
    void signatures(bool variables = true) const
    {
        put(Kernel::Rom::MAKER_SIGNATURE_ADDRESS, Kernel::Rom::MAKER_SIGNATURE);
        if (variables)
            put(Kernel::Rom::VARIABLE_STORE_SIGNATURE_ADDRESS, Kernel::Rom::VARIABLE_STORE_SIGNATURE);
    }
    // A BIOS32 Service Directory header at `address` naming `entry`; `checksumOff` breaks its sum.
    void directory(std::uint32_t address, std::uint32_t entry, bool checksumOff = false) const
    {
        Kernel::Rom::Bios32Directory header{};
        std::memcpy(header.signature, Kernel::Rom::BIOS32_SIGNATURE, 4);
        header.entryPoint = entry;
        header.length = 1;
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < sizeof header; ++i)
            sum = static_cast<std::uint8_t>(sum + reinterpret_cast<const std::uint8_t*>(&header)[i]);
        header.checksum = static_cast<std::uint8_t>(0x100 - sum + (checksumOff ? 1 : 0));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
        writePhysicalMemory(address, std::vector<std::uint8_t>(bytes, bytes + sizeof header));
    }
    // A directory entry that offers the services of `offered` (identifier to physical entry).
    void directoryService(std::uint32_t entry, std::map<std::uint32_t, std::uint32_t> offered)
    {
        services[entry] = [offered](Kernel::Rom::Registers& registers) {
            const auto found = offered.find(registers.eax);
            registers.eax = found == offered.end() ? 0x80 : 0;
            registers.ebx = found == offered.end() ? 0 : found->second;
            registers.edx = 0;
        };
    }
    void int15Vector(std::uint16_t segment, std::uint16_t offset) const
    {
        writePhysicalMemory(Kernel::Rom::INT15_VECTOR_ADDRESS,
                            {static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                             static_cast<std::uint8_t>(segment), static_cast<std::uint8_t>(segment >> 8)});
    }

    void* mapPhysicalMemory(int fd, std::size_t length, int, off_t offset) override
    {
        void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, offset);
        if (mapping == MAP_FAILED)
            return nullptr;
        base = static_cast<std::uint8_t*>(mapping);
        baseAddress = static_cast<std::uint32_t>(offset);
        ++mappings;
        return mapping;
    }
    int unmapMemory(void* address, std::size_t length) override
    {
        ++unmappings;
        return ::munmap(address, length);
    }
    int protectMemory(void*, std::size_t, int) override { return 0; }
    int iopl(int) override { return privileged ? 0 : -1; }
    int romCall(void* registers, void* entry, int) override
    {
        ++calls;
        const auto physical = static_cast<std::uint32_t>(static_cast<std::uint8_t*>(entry) - base) + baseAddress;
        const auto found = services.find(physical);
        if (found == services.end())
            return -1;
        found->second(*static_cast<Kernel::Rom::Registers*>(registers));
        return 0;
    }

    std::map<std::uint32_t, Service> services; // by physical entry address
    bool privileged = true;
    int calls = 0;
    int mappings = 0;
    int unmappings = 0;

private:
    void put(std::uint32_t address, const char* text) const
    {
        writePhysicalMemory(address, std::vector<std::uint8_t>(text, text + std::strlen(text)));
    }

    std::uint8_t* base = nullptr;
    std::uint32_t baseAddress = 0;
};

} // namespace TrsimgrTest
