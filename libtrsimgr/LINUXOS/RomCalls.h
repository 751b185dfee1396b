#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The system ROM services: the legacy ROM area (physical 0xA0000 to 0xFFFFF) mapped from
// "/dev/mem" with execute permission, the maker's signatures, the entry points of the ROM's
// 32-bit services found through the BIOS32 Service Directory, and the one process-wide
// record that describes them. A physical address p of the area is reached at
// romBase + (p - 0xA0000).
struct rominfo_t {
    int memoryDescriptor;
    void* romBase;
    void* int15Entry; // the handler that real-mode interrupt vector 0x15 names
    void* evsEntry;   // the "$EVS" service, or null
    void* pciEntry;   // the PCI BIOS ("$PCI"), or null
    std::uint16_t pciDataSegment; // ES of the PCI BIOS presence call, 0 when it failed
    int evPresent;    // 1 when the ROM holds the system environment variable store
};

// Bits of romcall_init's `skip` argument.
namespace RomSkip {
inline constexpr std::uint32_t int15Handler = 0x1;
inline constexpr std::uint32_t evsService = 0x2;
inline constexpr std::uint32_t pciService = 0x4;
} // namespace RomSkip

// The library's one ROM record, and whether a romcall_init has filled it. Both are shared by
// the x86 platform node, the PCI routing table and the exported probe for system environment
// variables: whichever maps the ROM first fills the record, under romInitialization(), and
// the others reuse it.
extern rominfo_t ri;
extern std::atomic<bool> isRomInitialized;
std::mutex& romInitialization();

// Maps and recognises the system ROM and fills `info`: 0, or -1 when the ROM cannot be used
// (REVEVAD_BYPASS_X86_ROM begins with "1", no "/dev/mem", the area does not map, the maker's
// signature is missing, or the variable store's signature is missing, which also sets
// evPresent to 0). A failed call leaves nothing mapped or open. A missing "$PCI" service is
// no failure: its entry stays null.
int romcall_init(rominfo_t* info, std::uint32_t skip);
// Unmaps the area and closes the descriptor: 0, and every field but evPresent is zeroed; -1
// when either step fails, and the record is left as it was.
int romcall_fini(rominfo_t* info);
// Copies `length` bytes of the area from a physical address: 0, or -1 unless the whole range
// lies in the area of a mapped record.
int rom_peek(rominfo_t* info, std::uint32_t physicalAddress, unsigned char* buffer, int length);
// One call of a ROM entry point (a mapping address) with the 32-byte register block, after
// raising the I/O privilege level to 3: AH after the call, negated when the returned carry
// flag is set (0 is success); -1 when the privilege level cannot be raised or the call could
// not be made.
int do_rom_call(rominfo_t* info, void* registers, void* entry, int mode);
// The call itself, through the host seam: 0, or -1 when no call was made.
int rom_call(void* registers, void* entry, int mode);
// The mapping address of a physical address of the area, or null outside it.
void* romAddress(const rominfo_t* info, std::uint32_t physicalAddress);
