#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The maker's product identifications and board identifiers that the library's hardware
// classes test for, in one table shared with the simulated machine's defaults. A product
// identification is the 16-byte field of standard INQUIRY data (bytes 16 to 31),
// left-aligned and padded with blanks, exactly as the product reports it.
namespace ProductCatalog {

inline constexpr std::size_t productIdLength = 16;

using ProductIds3 = std::array<std::string_view, 3>;
using ProductIds4 = std::array<std::string_view, 4>;

// External array controllers of the older family (two controller models and one bulk drive
// enclosure) whose identify-physical-drive command takes the drive index itself as command
// address.
inline constexpr ProductIds3 directlyIndexedExternalControllers = {
    "Kelmar 1000     ",
    "Kelmar 1500     ",
    "Dunhold Shelf   ",
};

// SAS-attached external storage systems that a SAS host controller does not show as remote
// controllers: three of one model series, one of another.
inline constexpr ProductIds4 excludedSasStorageSystems = {
    "Orvane 2000 SAS ",
    "Orvane 2000i SAS",
    "Orvane 2000e SAS",
    "Keswin 60 SAS   ",
};

// SAS-attached external storage systems that the host controller factory refuses as host
// controllers.
inline constexpr ProductIds4 refusedHostProducts = {
    "Halstow 100 SAS ",
    "Halstow 200 SAS ",
    "Halstow 300 SAS ",
    "Halstow 400 SAS ",
};

// The Fibre Channel product table: the storage controllers behind which remote
// controllers are looked for (entries 1 and 2), then the storage enclosures accepted as
// remote controllers behind them (entries 3 and 4).
inline constexpr ProductIds4 fibreChannelProducts = {
    "Kelmar FC 1000  ",
    "Kelmar FC 1500  ",
    "Dunhold FC Shelf",
    "Dunhold FC Box  ",
};

// PCI identity of the maker's array controllers: its vendor identifier and the device
// identifiers of the two families.
inline constexpr std::uint16_t makerPciVendorId = 0x103C;
inline constexpr std::uint16_t legacyFamilyDeviceId = 0xB178;
inline constexpr std::uint16_t sasFamilyDeviceId = 0x323A;

// Board identifiers as the machine's PCI configuration space holds them: subsystem vendor
// identifier in bits 31-16, subsystem identifier in bits 15-0.
inline constexpr std::uint32_t legacyFamilyBoardId = 0x0E114070;
inline constexpr std::uint32_t sasFamilyBoardId = 0x103C3241;
// The SAS-family model whose REPORT LOGICAL LUNS lists each logical drive's identifier with
// the bytes of every 32-bit word reversed.
inline constexpr std::uint32_t wordReversedIdentifierBoardId = 0x103C3245;

// How identify controller reports a board identifier in its 32-bit little-endian field at
// bytes 26 to 29: the subsystem identifier in the high half, the vendor in the low half.
constexpr std::uint32_t identifyControllerBoardWord(std::uint32_t boardId)
{
    return boardId << 16 | boardId >> 16;
}

} // namespace ProductCatalog
