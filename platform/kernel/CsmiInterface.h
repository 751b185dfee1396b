#pragma once

#include <cstddef>
#include <cstdint>

// The CSMI interface of the SAS adapters' kernel drivers: the control nodes, the ioctl codes
// and the buffers they carry, each beginning with the common IOCTL header. Every integer is
// little-endian unless its name says big-endian; every record is packed.
namespace Kernel::Csmi {

// The control nodes: the newer LSI SAS driver's, then the older one's.
inline constexpr char NODE_PATH[] = "/dev/mpt2ctl";
inline constexpr char OLD_NODE_PATH[] = "/dev/mptctl";

inline constexpr std::uint32_t GET_CONTROLLER_CONFIGURATION = 0xCC770002;
inline constexpr std::uint32_t GET_CONTROLLER_STATUS = 0xCC770003;
inline constexpr std::uint32_t GET_PHY_INFORMATION = 0xCC770014;
inline constexpr std::uint32_t SMP_PASSTHROUGH = 0xCC770017;
inline constexpr std::uint32_t SSP_PASSTHROUGH = 0xCC770018;

// Every request carries this time-out, in seconds.
inline constexpr std::uint32_t TIMEOUT_SECONDS = 60;

// Return codes of the IOCTL header.
inline constexpr std::uint32_t SUCCESS = 0;
inline constexpr std::uint32_t FAILED = 1;
inline constexpr std::uint32_t BAD_CONTROL_CODE = 2;
inline constexpr std::uint32_t INVALID_PARAMETER = 3;

// Header directions: 1 for an SSP passthrough that writes to the device, else 0.
inline constexpr std::uint16_t DIRECTION_NONE = 0;
inline constexpr std::uint16_t DIRECTION_WRITE = 1;

// Controller class of a host bus adapter; the controller flags of an adapter are above 8.
inline constexpr std::uint8_t CLASS_HOST_BUS_ADAPTER = 5;
inline constexpr std::uint32_t ADAPTER_FLAGS_ABOVE = 8;

// Attached device types of a phy entity (the identify frame's type in bits 6-4).
inline constexpr std::uint8_t NO_DEVICE = 0x00;
inline constexpr std::uint8_t END_DEVICE = 0x10;
inline constexpr std::uint8_t EDGE_EXPANDER = 0x20;
inline constexpr std::uint8_t FANOUT_EXPANDER = 0x30;

// Protocol bits, both of the identify frame and of an SMP DISCOVER answer.
inline constexpr std::uint8_t PROTOCOL_SATA = 0x01;
inline constexpr std::uint8_t PROTOCOL_SMP = 0x02;
inline constexpr std::uint8_t PROTOCOL_STP = 0x04;
inline constexpr std::uint8_t PROTOCOL_SSP = 0x08;

// SSP passthrough flags.
inline constexpr std::uint32_t SSP_READ = 1;
inline constexpr std::uint32_t SSP_WRITE = 2;
inline constexpr std::uint32_t SSP_UNSPECIFIED = 4;
// Data-present codes of the SSP answer.
inline constexpr std::uint8_t NO_DATA = 0;
inline constexpr std::uint8_t RESPONSE_DATA = 1;
inline constexpr std::uint8_t SENSE_DATA = 2;
// Connection status of SMP and SSP answers.
inline constexpr std::uint8_t CONNECTION_SUCCESS = 0;
inline constexpr std::uint8_t CONNECTION_NO_DESTINATION = 0x11;
inline constexpr std::uint8_t CONNECTION_PROTOCOL_NOT_SUPPORTED = 0x12;

// Port identifier meaning any port; negotiated link rate codes.
inline constexpr std::uint8_t ANY_PORT = 0xFF;
inline constexpr std::uint8_t LINK_RATE_UNKNOWN = 0x00;
inline constexpr std::uint8_t LINK_RATE_6_GBPS = 0x0A;

inline constexpr std::size_t MAX_PHYS = 32;
inline constexpr std::size_t SMP_FRAME_SIZE = 1020;
inline constexpr std::size_t SSP_CDB_SIZE = 16;
inline constexpr std::size_t SSP_RESPONSE_SIZE = 256;
// An SSP passthrough buffer is allocated with this many bytes beyond its data.
inline constexpr std::size_t SSP_ALLOCATION_EXTRA = 368;

#pragma pack(push, 1)

struct IoctlHeader {
    std::uint32_t controllerNumber;
    std::uint32_t length; // the whole buffer, header included
    std::uint32_t returnCode;
    std::uint32_t timeout;
    std::uint16_t direction;
    std::uint8_t padding[2];
};

struct ControllerConfigurationBuffer {
    IoctlHeader header;
    std::uint32_t baseIoAddress;
    std::uint8_t baseMemoryAddress[8];
    // The PCI subsystem identifier: subsystem vendor in the low half, device in the high.
    std::uint32_t boardId;
    std::uint16_t slotNumber;
    std::uint8_t controllerClass;
    std::uint8_t ioBusType;
    std::uint8_t pciBus;
    std::uint8_t pciDevice;
    std::uint8_t pciFunction;
    std::uint8_t busAddressRest[29];
    char serialNumber[81];
    std::uint8_t padding1;
    std::uint16_t firmwareRevision[4]; // major, minor, build, release
    std::uint16_t biosRevision[4];
    std::uint8_t padding2[2];
    std::uint32_t controllerFlags;
    std::uint16_t optionRomRevision[8];
    std::uint8_t reserved[7];
    std::uint8_t padding3;
};

struct ControllerStatusBuffer {
    IoctlHeader header;
    std::uint32_t status; // 0: the controller is in service
    std::uint32_t offlineReason;
    std::uint8_t reserved[28];
};

// The address frame a SAS device sends when its link comes up.
struct IdentifyFrame {
    std::uint8_t deviceType; // END_DEVICE, EDGE_EXPANDER, FANOUT_EXPANDER or NO_DEVICE
    std::uint8_t restricted;
    std::uint8_t initiatorProtocols;
    std::uint8_t targetProtocols;
    std::uint8_t restricted2[8];
    std::uint8_t sasAddress[8];
    std::uint8_t phyIdentifier;
    std::uint8_t signalClass;
    std::uint8_t reserved[6];
};

struct PhyEntity {
    IdentifyFrame identify; // the phy's own
    std::uint8_t portIdentifier;
    std::uint8_t negotiatedLinkRate;
    std::uint8_t minimumLinkRate;
    std::uint8_t maximumLinkRate;
    std::uint8_t phyChangeCount;
    std::uint8_t autoDiscover;
    std::uint8_t reserved[2];
    IdentifyFrame attached;
};

struct PhyInformationBuffer {
    IoctlHeader header;
    std::uint8_t numberOfPhys;
    std::uint8_t reserved[3];
    PhyEntity phy[MAX_PHYS];
};

struct SmpPassthroughBuffer {
    IoctlHeader header;
    std::uint8_t phyIdentifier;
    std::uint8_t portIdentifier;
    std::uint8_t connectionRate;
    std::uint8_t reserved;
    std::uint8_t destinationSasAddress[8];
    std::uint32_t requestLength;
    std::uint8_t request[SMP_FRAME_SIZE];
    std::uint8_t connectionStatus;
    std::uint8_t reserved2[3];
    std::uint32_t responseBytes;
    std::uint8_t response[SMP_FRAME_SIZE];
};

// The data follow the record.
struct SspPassthroughBuffer {
    IoctlHeader header;
    std::uint8_t phyIdentifier;
    std::uint8_t portIdentifier;
    std::uint8_t connectionRate;
    std::uint8_t reserved;
    std::uint8_t destinationSasAddress[8];
    std::uint8_t logicalUnit[8];
    std::uint8_t cdbLength;
    std::uint8_t additionalCdbLength;
    std::uint8_t reserved2[2];
    std::uint8_t cdb[SSP_CDB_SIZE];
    std::uint32_t flags;
    std::uint8_t additionalCdb[24];
    std::uint32_t dataLength;
    std::uint8_t connectionStatus;
    std::uint8_t sspStatus;
    std::uint8_t reserved3[2];
    std::uint8_t dataPresent;
    std::uint8_t scsiStatus;
    std::uint8_t responseLength[2]; // big-endian
    std::uint8_t response[SSP_RESPONSE_SIZE];
    std::uint32_t transferred;
};

#pragma pack(pop)

static_assert(sizeof(IoctlHeader) == 20);
static_assert(offsetof(IoctlHeader, returnCode) == 8);
static_assert(offsetof(IoctlHeader, direction) == 16);
static_assert(sizeof(ControllerConfigurationBuffer) == 200);
static_assert(offsetof(ControllerConfigurationBuffer, boardId) == 32);
static_assert(offsetof(ControllerConfigurationBuffer, slotNumber) == 36);
static_assert(offsetof(ControllerConfigurationBuffer, controllerClass) == 38);
static_assert(offsetof(ControllerConfigurationBuffer, pciBus) == 40);
static_assert(offsetof(ControllerConfigurationBuffer, serialNumber) == 72);
static_assert(offsetof(ControllerConfigurationBuffer, firmwareRevision) == 154);
static_assert(offsetof(ControllerConfigurationBuffer, biosRevision) == 162);
static_assert(offsetof(ControllerConfigurationBuffer, controllerFlags) == 172);
static_assert(offsetof(ControllerConfigurationBuffer, optionRomRevision) == 176);
static_assert(sizeof(ControllerStatusBuffer) == 56);
static_assert(offsetof(ControllerStatusBuffer, status) == 20);
static_assert(sizeof(IdentifyFrame) == 28);
static_assert(offsetof(IdentifyFrame, sasAddress) == 12);
static_assert(offsetof(IdentifyFrame, phyIdentifier) == 20);
static_assert(sizeof(PhyEntity) == 64);
static_assert(offsetof(PhyEntity, portIdentifier) == 28);
static_assert(offsetof(PhyEntity, negotiatedLinkRate) == 29);
static_assert(offsetof(PhyEntity, attached) == 36);
static_assert(offsetof(PhyEntity, attached) + offsetof(IdentifyFrame, targetProtocols) == 39);
static_assert(offsetof(PhyEntity, attached) + offsetof(IdentifyFrame, sasAddress) == 48);
static_assert(sizeof(PhyInformationBuffer) == 2072);
static_assert(offsetof(PhyInformationBuffer, phy) == 24);
static_assert(sizeof(SmpPassthroughBuffer) == 2084);
static_assert(offsetof(SmpPassthroughBuffer, destinationSasAddress) == 24);
static_assert(offsetof(SmpPassthroughBuffer, requestLength) == 32);
static_assert(offsetof(SmpPassthroughBuffer, request) == 36);
static_assert(offsetof(SmpPassthroughBuffer, connectionStatus) == 1056);
static_assert(offsetof(SmpPassthroughBuffer, responseBytes) == 1060);
static_assert(offsetof(SmpPassthroughBuffer, response) == 1064);
static_assert(sizeof(SspPassthroughBuffer) == 360);
static_assert(offsetof(SspPassthroughBuffer, logicalUnit) == 32);
static_assert(offsetof(SspPassthroughBuffer, cdbLength) == 40);
static_assert(offsetof(SspPassthroughBuffer, cdb) == 44);
static_assert(offsetof(SspPassthroughBuffer, flags) == 60);
static_assert(offsetof(SspPassthroughBuffer, dataLength) == 88);
static_assert(offsetof(SspPassthroughBuffer, dataPresent) == 96);
static_assert(offsetof(SspPassthroughBuffer, scsiStatus) == 97);
static_assert(offsetof(SspPassthroughBuffer, responseLength) == 98);
static_assert(offsetof(SspPassthroughBuffer, response) == 100);
static_assert(offsetof(SspPassthroughBuffer, transferred) == 356);

// SMP frames (SAS standard) as they travel in the SMP passthrough buffer.
namespace Smp {

inline constexpr std::uint8_t REQUEST_FRAME = 0x40;
inline constexpr std::uint8_t RESPONSE_FRAME = 0x41;
inline constexpr std::uint8_t REPORT_GENERAL = 0x00;
inline constexpr std::uint8_t DISCOVER = 0x10;
inline constexpr std::uint32_t REPORT_GENERAL_REQUEST_LENGTH = 4;
inline constexpr std::uint32_t DISCOVER_REQUEST_LENGTH = 12;

// Function results (response byte 2).
inline constexpr std::uint8_t ACCEPTED = 0x00;
inline constexpr std::uint8_t UNKNOWN_FUNCTION = 0x01;
inline constexpr std::uint8_t PHY_DOES_NOT_EXIST = 0x10;

// Request fields.
inline constexpr std::size_t FRAME_TYPE = 0;
inline constexpr std::size_t FUNCTION = 1;
inline constexpr std::size_t DISCOVER_PHY = 9;

// REPORT GENERAL response fields.
inline constexpr std::size_t FUNCTION_RESULT = 2;
inline constexpr std::size_t RESPONSE_LENGTH = 3;
inline constexpr std::size_t NUMBER_OF_PHYS = 9;
inline constexpr std::size_t REPORT_GENERAL_RESPONSE_SIZE = 32;

// DISCOVER response fields.
inline constexpr std::size_t PHY_IDENTIFIER = 9;
inline constexpr std::size_t ATTACHED_DEVICE_TYPE = 12; // bits 6-4: 1 end device, 2 edge, 3 fan-out
inline constexpr std::size_t NEGOTIATED_LINK_RATE = 13;
inline constexpr std::size_t ATTACHED_INITIATOR_PROTOCOLS = 14;
inline constexpr std::size_t ATTACHED_TARGET_PROTOCOLS = 15;
inline constexpr std::size_t SAS_ADDRESS = 16;
inline constexpr std::size_t ATTACHED_SAS_ADDRESS = 24;
inline constexpr std::size_t ATTACHED_PHY_IDENTIFIER = 32;
inline constexpr std::size_t VIRTUAL_PHY = 43; // bit 7
inline constexpr std::uint8_t VIRTUAL_PHY_BIT = 0x80;
inline constexpr std::size_t DISCOVER_RESPONSE_SIZE = 64;

inline constexpr std::uint8_t ATTACHED_END_DEVICE = 1;
inline constexpr std::uint8_t ATTACHED_EDGE_EXPANDER = 2;
inline constexpr std::uint8_t ATTACHED_FANOUT_EXPANDER = 3;

} // namespace Smp

} // namespace Kernel::Csmi
