#pragma once

#include <cstddef>
#include <cstdint>

// The vendor Fibre Channel libraries: where they are installed, the entry points they export
// (all prefixed TRSFC_) and the records that pass through them. The records follow the SNIA
// HBA API layouts; integers are in host byte order unless said otherwise; every record is
// packed.
namespace Kernel::Fibre {

// The libraries are loaded from this directory only, never found by the loader's search.
inline constexpr char LIBRARY_DIRECTORY[] = "/usr/lib64";
inline constexpr char EMULEX_LIBRARY[] = "libemsdm.so";
inline constexpr char QLOGIC_LIBRARY[] = "libqlsdm.so";

inline constexpr char GET_VERSION[] = "TRSFC_GetVersion";
inline constexpr char LOAD_LIBRARY[] = "TRSFC_LoadLibrary";
inline constexpr char FREE_LIBRARY[] = "TRSFC_FreeLibrary";
inline constexpr char GET_NUMBER_OF_ADAPTERS[] = "TRSFC_GetNumberOfAdapters";
inline constexpr char GET_ADAPTER_NAME[] = "TRSFC_GetAdapterName";
inline constexpr char OPEN_ADAPTER[] = "TRSFC_OpenAdapter";
inline constexpr char CLOSE_ADAPTER[] = "TRSFC_CloseAdapter";
inline constexpr char GET_ADAPTER_ATTRIBUTES_2[] = "TRSFC_GetAdapterAttributes2";
inline constexpr char GET_ADAPTER_ATTRIBUTES[] = "TRSFC_GetAdapterAttributes";
inline constexpr char GET_ADAPTER_PORT_ATTRIBUTES[] = "TRSFC_GetAdapterPortAttributes";
inline constexpr char GET_DISCOVERED_PORT_ATTRIBUTES[] = "TRSFC_GetDiscoveredPortAttributes";
inline constexpr char SEND_SCSI_COMMAND[] = "TRSFC_SendScsiCommand";
inline constexpr const char* ENTRY_POINTS[] = {
    GET_VERSION,        LOAD_LIBRARY,           GET_NUMBER_OF_ADAPTERS,      GET_ADAPTER_NAME,
    OPEN_ADAPTER,       CLOSE_ADAPTER,          GET_ADAPTER_ATTRIBUTES_2,    GET_ADAPTER_ATTRIBUTES,
    FREE_LIBRARY,       GET_ADAPTER_PORT_ATTRIBUTES, GET_DISCOVERED_PORT_ATTRIBUTES, SEND_SCSI_COMMAND,
};

// Statuses of the entry points.
inline constexpr std::uint32_t STATUS_OK = 0;
inline constexpr std::uint32_t STATUS_ERROR = 1;
inline constexpr std::uint32_t STATUS_ILLEGAL_INDEX = 2;
inline constexpr std::uint32_t STATUS_TARGET_UNAVAILABLE = 3;
inline constexpr std::uint32_t STATUS_TIMED_OUT = 4;
inline constexpr std::uint32_t STATUS_BUFFER_UNDERRUN = 0x1001;
inline constexpr std::uint32_t STATUS_BUFFER_OVERRUN = 0x1002;

// Port states.
inline constexpr std::uint32_t PORT_ONLINE = 2;
inline constexpr std::uint32_t PORT_OFFLINE = 3;
inline constexpr std::uint32_t PORT_LINK_DOWN = 6;

// Data directions of a SCSI command block.
inline constexpr std::uint8_t DIRECTION_NONE = 0;
inline constexpr std::uint8_t DIRECTION_TO_DEVICE = 1;
inline constexpr std::uint8_t DIRECTION_FROM_DEVICE = 2;

// A CDB shorter than the command block's 16 bytes is marked so: byte 12 holds this marker
// and byte 15 the CDB's length.
inline constexpr std::size_t CDB_AREA_SIZE = 16;
inline constexpr std::size_t SHORT_CDB_MARKER_AT = 12;
inline constexpr std::uint8_t SHORT_CDB_MARKER = 0xFF;
inline constexpr std::size_t SHORT_CDB_LENGTH_AT = 15;

inline constexpr std::size_t NAME_SIZE = 255;
inline constexpr std::size_t SENSE_SIZE = 128;

#pragma pack(push, 1)

struct WorldWideName {
    std::uint8_t bytes[8];
};

struct PortAttributes {
    WorldWideName nodeWwn;
    WorldWideName portWwn;
    std::uint32_t portFcId; // the 24-bit Fibre Channel address
    std::uint32_t portType;
    std::uint32_t portState;
    std::uint32_t supportedClassOfService;
    std::uint8_t supportedFc4Types[32];
    std::uint8_t activeFc4Types[32];
    char portSymbolicName[256];
    char osDeviceName[256];
    std::uint32_t supportedSpeed;
    std::uint32_t speed;
    std::uint32_t maxFrameSize;
    WorldWideName fabricName;
    std::uint32_t numberOfDiscoveredPorts;
};

struct AdapterAttributes {
    char manufacturer[64];
    char serialNumber[64];
    char model[256];
    char modelDescription[256];
    WorldWideName nodeWwn;
    char nodeSymbolicName[256];
    char hardwareVersion[256];
    char driverVersion[256];
    char optionRomVersion[256];
    char firmwareVersion[256];
    std::uint32_t vendorSpecificId;
    std::uint32_t numberOfPorts;
    char driverName[256];
    // PCI identity and place.
    std::uint16_t subsystemVendorId;
    std::uint16_t subsystemDeviceId;
    std::uint8_t pciBus;
    std::uint8_t pciDeviceFunction; // device in bits 7-3, function in bits 2-0
    std::uint8_t pciLocation;
    std::uint8_t reserved;
};

struct ScsiCommand {
    std::uint8_t lun[8]; // the two LUN words, most significant byte first
    std::uint8_t zero[3];
    std::uint8_t direction;
    std::uint8_t cdb[CDB_AREA_SIZE];
    std::uint32_t dataLength;
};

struct ScsiStatus {
    std::uint8_t reserved[11];
    std::uint8_t scsiStatus;
    std::uint8_t reserved2[4];
    std::uint32_t senseLength; // in: the room offered; out: the sense bytes returned
    std::uint8_t reserved3[12];
    std::uint8_t sense[SENSE_SIZE];
};

#pragma pack(pop)

static_assert(sizeof(WorldWideName) == 8);
static_assert(sizeof(PortAttributes) == 632);
static_assert(offsetof(PortAttributes, portWwn) == 8);
static_assert(offsetof(PortAttributes, portFcId) == 16);
static_assert(offsetof(PortAttributes, portState) == 24);
static_assert(offsetof(PortAttributes, numberOfDiscoveredPorts) == 628);
static_assert(sizeof(AdapterAttributes) == 2200);
static_assert(offsetof(AdapterAttributes, serialNumber) == 64);
static_assert(offsetof(AdapterAttributes, model) == 128);
static_assert(offsetof(AdapterAttributes, modelDescription) == 384);
static_assert(offsetof(AdapterAttributes, nodeSymbolicName) == 648);
static_assert(offsetof(AdapterAttributes, hardwareVersion) == 904);
static_assert(offsetof(AdapterAttributes, driverVersion) == 1160);
static_assert(offsetof(AdapterAttributes, optionRomVersion) == 1416);
static_assert(offsetof(AdapterAttributes, firmwareVersion) == 1672);
static_assert(offsetof(AdapterAttributes, vendorSpecificId) == 1928);
static_assert(offsetof(AdapterAttributes, numberOfPorts) == 1932);
static_assert(offsetof(AdapterAttributes, driverName) == 1936);
static_assert(offsetof(AdapterAttributes, subsystemVendorId) == 2192);
static_assert(offsetof(AdapterAttributes, pciBus) == 2196);
static_assert(offsetof(AdapterAttributes, pciLocation) == 2198);
static_assert(sizeof(ScsiCommand) == 32);
static_assert(offsetof(ScsiCommand, direction) == 11);
static_assert(offsetof(ScsiCommand, cdb) == 12);
static_assert(offsetof(ScsiCommand, dataLength) == 28);
static_assert(sizeof(ScsiStatus) == 160);
static_assert(offsetof(ScsiStatus, scsiStatus) == 11);
static_assert(offsetof(ScsiStatus, senseLength) == 16);
static_assert(offsetof(ScsiStatus, sense) == 32);

// The entry points, in the platform's standard calling convention.
using GetVersionEntry = std::uint32_t (*)();
using LoadLibraryEntry = std::uint32_t (*)();
using FreeLibraryEntry = std::uint32_t (*)();
using GetNumberOfAdaptersEntry = std::uint32_t (*)();
// `name` points to NAME_SIZE bytes cleared by the caller.
using GetAdapterNameEntry = std::uint32_t (*)(std::uint32_t index, char* name);
// The adapter's handle, 0 when it cannot be opened.
using OpenAdapterEntry = std::uint32_t (*)(const char* name);
using CloseAdapterEntry = void (*)(std::uint32_t handle);
using GetAdapterAttributesEntry = std::uint32_t (*)(std::uint32_t handle, AdapterAttributes* attributes);
using GetAdapterPortAttributesEntry = std::uint32_t (*)(std::uint32_t handle, std::uint32_t port, PortAttributes* attributes);
using GetDiscoveredPortAttributesEntry = std::uint32_t (*)(std::uint32_t handle, std::uint32_t port,
                                                           std::uint32_t discovered, PortAttributes* attributes);
// `length`: in, the data buffer's length; out, the bytes transferred.
using SendScsiCommandEntry = std::uint32_t (*)(std::uint32_t handle, WorldWideName target, ScsiCommand* command,
                                               void* data, std::uint32_t* length, ScsiStatus* status);

} // namespace Kernel::Fibre
