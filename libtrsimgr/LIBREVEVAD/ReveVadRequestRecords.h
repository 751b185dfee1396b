#pragma once

#include <cstddef>
#include <cstdint>

#include "libtrsimgr/LIBREVEVAD/ReveVadLayout.h"

// Records of the control and set codes: what the caller hands to a device or to the root
// and, for the control requests, what comes back in the same record. Packed, little-endian;
// pointer fields take the native width (see ReveVadLayout.h).
namespace ReveVad {

#pragma pack(push, 1)

// Control 0x8001: one legacy array-controller command, carried as a 10-byte vendor CDB.
struct REVEVAD_TOLK_REQUEST {
    std::uint32_t command;        // low byte into CDB byte 6
    std::uint32_t commandAddress; // big-endian into CDB bytes 2-5
    std::uint32_t unitSelector;   // low byte into CDB byte 1, next byte into CDB byte 9
    void* dataBuffer;
    std::uint32_t dataLength;     // size of dataBuffer
    std::uint32_t timeoutSeconds;
    std::uint8_t* senseBuffer;
    std::uint32_t senseLength;    // size of senseBuffer, not changed by the call
    std::uint8_t scsiStatus;      // out
    std::uint8_t reserved33;
    std::uint16_t commandStatus;  // out: the controller's command status
    std::uint32_t transferLength; // when not 0, its low 16 bits replace dataLength in the CDB
};

// Control 0x8002: one SCSI command.
struct REVEVAD_SCSI_REQUEST {
    std::uint8_t* cdb;
    std::uint32_t cdbLength; // at most 16; consumers use the low byte
    void* dataBuffer;
    std::uint32_t dataLength;
    std::uint32_t cdbTail;   // array-controller paths place it in CDB bytes 12-15 for CDBs up to 12 bytes
    std::uint32_t timeoutSeconds;
    std::uint8_t scsiStatus; // out
    std::uint8_t reserved25[3];
    std::uint8_t* senseBuffer;
    std::uint32_t senseLength;    // in: size of senseBuffer; out: sense bytes returned
    std::uint16_t commandStatus;  // out: 0 on paths without a controller
    std::uint8_t reserved38[2];
};

// Control 0x8004: one CSMI ioctl to a SAS host bus adapter.
struct REVEVAD_CSMI_REQUEST {
    void* buffer;               // the whole CSMI ioctl buffer, header included
    std::uint32_t bufferLength;
    std::uint32_t returnCode;   // out: return code of the buffer's ioctl header
};

// Control 0x8005: a SCSI command passed through the device to the target it addresses.
// Only the embedded SCSI request is copied back to the caller.
struct REVEVAD_PASSTHRU_REQUEST {
    std::uint8_t targetAddress[8]; // 8-byte LUN address of the target behind the device
    REVEVAD_SCSI_REQUEST scsiRequest;
};

// Control 0x8003 on the root: the system environment variable to read or write.
struct REVEVAD_SYSTEM_EV_REQUEST {
    const char* variableName; // NUL-terminated
    void* valueBuffer;
    std::uint32_t valueLength; // size of valueBuffer
};

// Set 0x6001 and 0x6002: the content is reserved, the code alone selects the operation.
struct REVEVAD_REG_NEW_DISK {
    std::uint8_t reserved[10];
};

struct REVEVAD_DEREG_NEW_DISK {
    std::uint8_t reserved[2];
};

#pragma pack(pop)

static_assert(sizeof(REVEVAD_TOLK_REQUEST) == nativeOffset(40, 2));
static_assert(offsetof(REVEVAD_TOLK_REQUEST, unitSelector) == 8);
static_assert(offsetof(REVEVAD_TOLK_REQUEST, dataBuffer) == 12);
static_assert(offsetof(REVEVAD_TOLK_REQUEST, dataLength) == nativeOffset(16, 1));
static_assert(offsetof(REVEVAD_TOLK_REQUEST, senseBuffer) == nativeOffset(24, 1));
static_assert(offsetof(REVEVAD_TOLK_REQUEST, scsiStatus) == nativeOffset(32, 2));
static_assert(offsetof(REVEVAD_TOLK_REQUEST, commandStatus) == nativeOffset(34, 2));
static_assert(offsetof(REVEVAD_TOLK_REQUEST, transferLength) == nativeOffset(36, 2));

static_assert(sizeof(REVEVAD_SCSI_REQUEST) == nativeOffset(40, 3));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, cdb) == 0);
static_assert(offsetof(REVEVAD_SCSI_REQUEST, dataBuffer) == nativeOffset(8, 1));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, timeoutSeconds) == nativeOffset(20, 2));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, scsiStatus) == nativeOffset(24, 2));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, senseBuffer) == nativeOffset(28, 2));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, senseLength) == nativeOffset(32, 3));
static_assert(offsetof(REVEVAD_SCSI_REQUEST, commandStatus) == nativeOffset(36, 3));

static_assert(sizeof(REVEVAD_CSMI_REQUEST) == nativeOffset(12, 1));
static_assert(offsetof(REVEVAD_CSMI_REQUEST, returnCode) == nativeOffset(8, 1));

static_assert(sizeof(REVEVAD_PASSTHRU_REQUEST) == nativeOffset(48, 3));
static_assert(offsetof(REVEVAD_PASSTHRU_REQUEST, scsiRequest) == 8);

static_assert(sizeof(REVEVAD_SYSTEM_EV_REQUEST) == nativeOffset(12, 2));
static_assert(offsetof(REVEVAD_SYSTEM_EV_REQUEST, valueBuffer) == nativeOffset(4, 1));
static_assert(offsetof(REVEVAD_SYSTEM_EV_REQUEST, valueLength) == nativeOffset(8, 2));

static_assert(sizeof(REVEVAD_REG_NEW_DISK) == 10);
static_assert(sizeof(REVEVAD_DEREG_NEW_DISK) == 2);

// What the nodes of a device's request chain receive: the control call's sub-argument
// paired with the caller's record. Built on the stack for one request, never sent across
// the interface, so they keep their natural alignment.
struct TolkRequestStruct {
    std::uint32_t direction;
    REVEVAD_TOLK_REQUEST* request;
};

struct ScsiRequestStruct {
    std::uint32_t direction;
    REVEVAD_SCSI_REQUEST* request;
};

struct CsmiRequestStruct {
    std::uint32_t controlCode; // the CSMI control code of the ioctl
    REVEVAD_CSMI_REQUEST* request;
};

struct PassthruRequestStruct {
    std::uint32_t direction;
    REVEVAD_PASSTHRU_REQUEST* request;
};

struct SystemEVRequestStruct {
    std::uint32_t operation; // systemEVRead or systemEVWrite
    REVEVAD_SYSTEM_EV_REQUEST* request;
};

// Tags that select a node's open or close operation.
struct OpenDumbStruct {};
struct CloseDumbStruct {};

} // namespace ReveVad
