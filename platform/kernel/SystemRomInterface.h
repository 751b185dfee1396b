#pragma once

#include <cstddef>
#include <cstdint>

// The x86 system ROM as the library calls it: the legacy ROM area of physical memory, the
// published BIOS32 Service Directory and PCI BIOS records, the maker's signatures and the
// register block of one ROM call.
//
// A ROM service runs in the caller's address space with flat segments, so every address
// that a register or a record below carries is a linear address of the calling process,
// 32 bits wide: buffers handed to the ROM must lie below 4 GiB (mmap with MAP_32BIT).
namespace Kernel::Rom {

inline constexpr std::uint32_t AREA_START = 0xA0000;
inline constexpr std::uint32_t AREA_SIZE = 0x60000;
inline constexpr std::uint32_t AREA_LAST = AREA_START + AREA_SIZE - 1;

inline constexpr std::uint32_t MAKER_SIGNATURE_ADDRESS = 0xFFFEA;
inline constexpr char MAKER_SIGNATURE[] = "TARSEL";
inline constexpr std::uint32_t VARIABLE_STORE_SIGNATURE_ADDRESS = 0xFFFD9;
inline constexpr char VARIABLE_STORE_SIGNATURE[] = "NVRM";
// Real-mode interrupt vector 0x15: 16-bit offset, then 16-bit segment.
inline constexpr std::uint32_t INT15_VECTOR_ADDRESS = 0x15 * 4;

// The system ROM segment holding the "$IPL" boot-device table.
inline constexpr std::uint32_t SYSTEM_SEGMENT_ADDRESS = 0xF0000;
inline constexpr std::uint32_t SYSTEM_SEGMENT_SIZE = 0x10000;
inline constexpr char IPL_SIGNATURE[] = "$IPL";
inline constexpr std::size_t IPL_ENTRY_SIZE = 16;

// Service identifiers: the four characters as a little-endian 32-bit value.
inline constexpr std::uint32_t PCI_SERVICE = 0x49435024;       // "$PCI"
inline constexpr std::uint32_t VARIABLE_SERVICE = 0x53564524;  // "$EVS"

// PCI BIOS functions (AX) and results (AH).
inline constexpr std::uint16_t PCI_BIOS_PRESENT = 0xB181;
inline constexpr std::uint16_t PCI_GET_ROUTING_OPTIONS = 0xB18E;
inline constexpr std::uint8_t PCI_SUCCESSFUL = 0x00;
inline constexpr std::uint8_t PCI_BUFFER_TOO_SMALL = 0x89;
inline constexpr std::uint32_t PCI_SIGNATURE = 0x20494350; // "PCI " in EDX

// System environment variable functions of the INT 15h handler (AX); AH 0 is success.
inline constexpr std::uint16_t READ_VARIABLE = 0xD8A4;
inline constexpr std::uint16_t WRITE_VARIABLE = 0xD8A5;
inline constexpr std::uint8_t VARIABLE_NOT_FOUND = 0x86;

// Call modes of a ROM call.
inline constexpr int CALL_INTERRUPT = 1;
inline constexpr int CALL_FAR = 2;
inline constexpr int CALL_SYSTEM_MANAGEMENT = 3;
inline constexpr std::uint16_t SYSTEM_MANAGEMENT_PORT = 0xCD4;

#pragma pack(push, 1)

// The register block exchanged with a ROM call. AL is byte 0, AH byte 1.
struct Registers {
    std::uint32_t eax;
    std::uint32_t ebx;
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint16_t ds;
    std::uint16_t es;
    std::uint32_t eflags;
};

// BIOS32 Service Directory header, 16-byte aligned in the ROM area.
struct Bios32Directory {
    char signature[4]; // "_32_"
    std::uint32_t entryPoint;
    std::uint8_t revision;
    std::uint8_t length; // in 16-byte units
    std::uint8_t checksum;
    std::uint8_t reserved[5];
};

// One entry of the PCI interrupt-routing table.
struct RoutingEntry {
    std::uint8_t bus;
    std::uint8_t deviceFunction;
    std::uint8_t intaLink;
    std::uint16_t intaBitmap;
    std::uint8_t intbLink;
    std::uint16_t intbBitmap;
    std::uint8_t intcLink;
    std::uint16_t intcBitmap;
    std::uint8_t intdLink;
    std::uint16_t intdBitmap;
    std::uint8_t slot;
    std::uint8_t reserved;
};

// The buffer descriptor of the routing-table function (EDI points to it).
struct RouteBuffer {
    std::uint16_t size;
    std::uint32_t address;
    std::uint16_t segment;
};

#pragma pack(pop)

static_assert(sizeof(Registers) == 32);
static_assert(offsetof(Registers, ds) == 24);
static_assert(offsetof(Registers, eflags) == 28);
static_assert(sizeof(Bios32Directory) == 16);
static_assert(sizeof(RoutingEntry) == 16);
static_assert(offsetof(RoutingEntry, slot) == 14);
static_assert(sizeof(RouteBuffer) == 8);

inline constexpr char BIOS32_SIGNATURE[] = "_32_";
inline constexpr std::uint32_t CARRY_FLAG = 0x1;

} // namespace Kernel::Rom
