#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The system ROM services: the legacy ROM area mapped from "/dev/mem", its 32-bit service
// entry points, and the one process-wide record that describes them.
struct rominfo_t {
    int memoryDescriptor;
    void* romBase;
    void* int15Entry;
    void* evsEntry;
    void* pciEntry;
    std::uint16_t pciDataSegment;
    int evPresent; // 1 when the ROM holds the system environment variable store
};

// Bits of romcall_init's `skip` argument.
namespace RomSkip {
inline constexpr std::uint32_t int15Handler = 0x1;
inline constexpr std::uint32_t evsService = 0x2;
inline constexpr std::uint32_t pciService = 0x4;
} // namespace RomSkip

// The library's one ROM record, and whether a romcall_init has filled it. Both are shared by
// the x86 platform node and the exported probe for system environment variables: whichever
// maps the ROM first fills the record, under romInitialization(), and the other reuses it.
extern rominfo_t ri;
extern std::atomic<bool> isRomInitialized;
std::mutex& romInitialization();

// Maps and recognises the system ROM and fills `info`: 0, or -1 when the ROM cannot be used.
//
// This is the seam the ROM services fill: until they exist it reports "no ROM" (-1) and
// leaves `info` as it is.
int romcall_init(rominfo_t* info, std::uint32_t skip);
