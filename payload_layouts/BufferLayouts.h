#pragma once

#include "payload_layouts/PayloadLayout.h"

// Payload layouts of plain buffers, deferred drive firmware updates, inquiry pages passed
// through to a device, and the controller NVRAM images with their error records.
// Each list gives, per member in ascending offset: element type, name, offset and, for
// arrays, the element count.

// Placeholder layout for commands that carry no payload: one 512-byte byte array.
#define NO_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, EMPTY, 0, 512)
PAYLOAD_STRUCTURE(NO_PAYLOAD, 512)

// Placeholder layout of 512 bytes, one byte array.
#define DUMMY_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, EMPTY, 0, 512)
PAYLOAD_STRUCTURE(DUMMY_PAYLOAD, 512)

// A 512-character text buffer.
#define CHAR_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(char, sDatax, 0, 512)
PAYLOAD_STRUCTURE(CHAR_PAYLOAD, 512)

// CLP pass-through: a 256-byte command followed by a 4096-byte response.
#define CLP_PASS_THROUGH_BUFFER_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, bCommand,  0, 256)    \
    Array(VT_BYTE, bResponse, 256, 4096)
PAYLOAD_STRUCTURE(CLP_PASS_THROUGH_BUFFER, 4352)

// A 512-byte data buffer.
#define READ_WRITE_BUFFER_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, ARRAY, 0, 512)
PAYLOAD_STRUCTURE(READ_WRITE_BUFFER, 512)

// One 32-bit lock word.
#define LOCK_MANAGEMENT_BUFFER_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD, dwLock, 0)
PAYLOAD_STRUCTURE(LOCK_MANAGEMENT_BUFFER, 4)

// A 16384-byte collection buffer.
#define COLLECT_BUFFER_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, ARRAY, 0, 16384)
PAYLOAD_STRUCTURE(COLLECT_BUFFER_PAYLOAD, 16384)

// A 256-byte NVRAM pass-through buffer.
#define NVRAM_PASS_THROUGH_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, ARRAY, 0, 256)
PAYLOAD_STRUCTURE(NVRAM_PASS_THROUGH_PAYLOAD, 256)

// A 49152-byte buffer of the FBWC flash command.
#define FLASH_FBWC_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, ARRAY, 0, 49152)
PAYLOAD_STRUCTURE(FLASH_FBWC_PAYLOAD, 49152)

// Status of a deferred drive firmware update: fixed size, global and detailed status, request
// and update date and time, old ROM version, instruction offset, target address, CAM status
// and sense.
#define DDFF_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwFixedSize,         0)     \
    Field(VT_DWORD,    dwGlobalStatus,      4)     \
    Field(VT_DWORD,    dwStatus,            8)     \
    Field(VT_DWORD,    dwRequestDate,       12)    \
    Field(VT_DWORD,    dwRequestTime,       16)    \
    Field(VT_DWORD,    dwUpdateDate,        20)    \
    Field(VT_DWORD,    dwUpdateTime,        24)    \
    Array(char,        sOldRomVersion,      28, 4) \
    Field(VT_DWORD,    dwInstructionOffset, 32)    \
    Field(VT_BYTE,     bScsiTargetId,       36)    \
    Field(VT_BYTE,     bScsiBus,            37)    \
    Field(VT_BYTE,     bScsiLun,            38)    \
    Field(VT_RESERVED, reserved,            39)    \
    Field(VT_BYTE,     bCamStatus,          40)    \
    Field(VT_BYTE,     bSenseKey,           41)    \
    Field(VT_BYTE,     bASC,                42)    \
    Field(VT_BYTE,     bASCQ,               43)   
PAYLOAD_STRUCTURE(DDFF_STATUS, 44)

// A deferred drive firmware update request: fixed size, flags, component name and versions,
// minimum engine version, drive vendor, product, firmware revision and serial number,
// instruction offset, count and size.
#define DDFF_REQUEST_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD, dwFixedSize,           0)      \
    Field(VT_DWORD, dwFlags,               4)      \
    Array(char,     sComponentName,        8, 32)  \
    Array(char,     sComponentVersion,     40, 4)  \
    Array(char,     sComponentROMVersion,  44, 4)  \
    Array(char,     sMinimumEngineVersion, 48, 4)  \
    Array(char,     sDriveVendorId,        52, 8)  \
    Array(char,     sDriveProductId,       60, 16) \
    Array(char,     sDriveFWRevision,      76, 4)  \
    Array(char,     sDriveSerialNumber,    80, 20) \
    Field(VT_DWORD, dwInstructionOff,      100)    \
    Field(VT_DWORD, dwInstructionCount,    104)    \
    Field(VT_DWORD, dwInstructionSize,     108)   
PAYLOAD_STRUCTURE(DDFF_REQUEST, 112)

// Deferred-update status followed by the request that it concerns.
#define SENSE_DEFERRED_UPDATE_STATUS_LAYOUT(Field, Array, Gap) \
    Field(DDFF_STATUS,  DDFFStatus,  0)  \
    Field(DDFF_REQUEST, DDFFREquest, 44)
PAYLOAD_STRUCTURE(SENSE_DEFERRED_UPDATE_STATUS, 156)

// A 32768-byte buffer for flashing the drive carrier.
#define FLASH_DRIVE_VANTIS_CARRIER_PAYLOAD_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, ARRAY, 0, 32768)
PAYLOAD_STRUCTURE(FLASH_DRIVE_VANTIS_CARRIER_PAYLOAD, 32768)

// A 256-byte message buffer.
#define MESSAGE_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE, pMessage, 0, 256)
PAYLOAD_STRUCTURE(MESSAGE, 256)

// A 5-byte transfer descriptor: high address byte with direction, low address word, transfer
// count.
#define TRANSFER_DATA_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE, address_high_direction, 0) \
    Field(VT_WORD, address_low,            1) \
    Field(VT_WORD, transfer_count,         3)
PAYLOAD_STRUCTURE(TRANSFER_DATA, 5)

// Standard inquiry reply: an 8-byte device information header (type "SCSI_DEVICE_INFO", which
// has no layout of its own in the dictionary), vendor, product, revision level,
// vendor-specific bytes.
#define SCSI_STANDARD_INQUIRY_DATA_LAYOUT(Field, Array, Gap) \
    Field(SCSI_DEVICE_INFO, deviceInfo,            0)       \
    Array(char,             sVendorID,             8, 8)    \
    Array(char,             sProductID,            16, 16)  \
    Array(char,             sProductRevisionLevel, 32, 4)   \
    Array(VT_BYTE,          bVendorSpecific1,      36, 8)   \
    Array(VT_BYTE,          bVendorSpecific2,      44, 12)  \
    Array(VT_RESERVED,      reserved,              56, 200)
PAYLOAD_STRUCTURE(SCSI_STANDARD_INQUIRY_DATA, 256)

// Device information page: device type, page code and length, 64-character serial number.
#define SCSI_DEVICE_INFORMATION_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bDeviceType,   0)       \
    Field(VT_BYTE,     bPageCode,     1)       \
    Field(VT_RESERVED, reserved2,     2)       \
    Field(VT_BYTE,     bPageLength,   3)       \
    Array(char,        sSerialNumber, 4, 64)   \
    Array(VT_RESERVED, reserved1,     68, 188)
PAYLOAD_STRUCTURE(SCSI_DEVICE_INFORMATION, 256)

// The maker's inquiry page: the same 8-byte device information header as the standard inquiry
// reply, vendor, product, revision level.
#define SCSI_TARSEL_INQUIRY_DATA_LAYOUT(Field, Array, Gap) \
    Field(SCSI_DEVICE_INFO, deviceInfo,            0)       \
    Array(char,             sVendorID,             8, 8)    \
    Array(char,             sProductID,            16, 16)  \
    Array(char,             sProductRevisionLevel, 32, 4)   \
    Array(VT_RESERVED,      reserved,              36, 220)
PAYLOAD_STRUCTURE(SCSI_TARSEL_INQUIRY_DATA, 256)

// Three inquiries passed through to a device, each with its CAM status, SCSI status, sense
// error code, sense key, sense information, additional sense code and qualifier, followed by
// its 256-byte reply: the standard inquiry, the device information page and the maker's
// inquiry page.
#define PASS_THROUGH_SPECIAL_INQUIRY_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,                   dwNumberInquiryCommands,                            0)   \
    Field(VT_BYTE,                    bInquiryCAMStatus,                                  4)   \
    Field(VT_BYTE,                    bInquirySCSIStatus,                                 5)   \
    Field(VT_BYTE,                    bInquirySenseErrorCode,                             6)   \
    Field(VT_BYTE,                    bInquirySenseKey,                                   7)   \
    Field(VT_DWORD,                   dwInquirySenseInfo,                                 8)   \
    Field(VT_BYTE,                    bInquiryAdditionalSenseCode,                        12)  \
    Field(VT_BYTE,                    bInquiryAdditionalSenseCodeQualifier,               13)  \
    Field(SCSI_STANDARD_INQUIRY_DATA, standardInquiryResponse,                            14)  \
    Field(VT_BYTE,                    bDeviceInformationPageCAMStatus,                    270) \
    Field(VT_BYTE,                    bDeviceInformationPageSCSIStatus,                   271) \
    Field(VT_BYTE,                    bDeviceInformationPageSenseErrorCode,               272) \
    Field(VT_BYTE,                    bDeviceInformationPageSenseKey,                     273) \
    Field(VT_DWORD,                   dwDeviceInformationPageSenseInfo,                   274) \
    Field(VT_BYTE,                    bDeviceInformationPageAdditionalSenseCode,          278) \
    Field(VT_BYTE,                    bDeviceInformationPageAdditionalSenseCodeQualifier, 279) \
    Field(SCSI_DEVICE_INFORMATION,    deviceInformationResponse,                          280) \
    Field(VT_BYTE,                    bTarselInquiryPageCAMStatus,                        536) \
    Field(VT_BYTE,                    bTarselInquiryPageSCSIStatus,                       537) \
    Field(VT_BYTE,                    bTarselInquiryPageSenseErrorCode,                   538) \
    Field(VT_BYTE,                    bTarselInquiryPageSenseKey,                         539) \
    Field(VT_DWORD,                   dwTarselInquiryPageSenseInfo,                       540) \
    Field(VT_BYTE,                    bTarselInquiryPageAdditionalSenseCode,              544) \
    Field(VT_BYTE,                    bTarselInquiryPageAdditionalSenseCodeQualifier,     545) \
    Field(SCSI_TARSEL_INQUIRY_DATA,   tarselInquiryResponse,                              546)
PAYLOAD_STRUCTURE(PASS_THROUGH_SPECIAL_INQUIRY, 802)

// One NVRAM error record: trap address or power-on results, lock-up reason or power-on error,
// configuration updates or power-on error detail, firmware version, low trap address.
#define LOCAL_NVRAM_ERROR_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,  wTrapAddressHighOrPostResults, 0)  \
    Field(VT_WORD,  wLockupReasonOrPostError,      2)  \
    Field(VT_DWORD, dwRISUpdatesOrPostErrorDetail, 4)  \
    Field(VT_WORD,  wFirmwareVersion,              8)  \
    Field(VT_WORD,  wTrapAddressLow,               10)
PAYLOAD_STRUCTURE(LOCAL_NVRAM_ERROR, 12)

// NVRAM layout of one controller line: configuration signatures, 16 error records, memory
// state, bridge revision, NVRAM flags, current and previous host serial numbers, incarnation
// number, access identifier, checksum.
#define QUORVEL_LOCAL_NVRAM_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,          dwGlobalConfigurationSignature, 0)        \
    Array(VT_DWORD,          dwConfigurationSignature,       4, 32)    \
    Array(LOCAL_NVRAM_ERROR, ErrorLog,                       132, 16)  \
    Field(VT_BYTE,           bMemoryState,                   324)      \
    Field(VT_BYTE,           bBridgeRevision,                325)      \
    Field(VT_BYTE,           bNVRAMFlags,                    326)      \
    Array(char,              sCurrentHostSerialNumber,       327, 16)  \
    Field(VT_WORD,           wIncarnationNumber,             343)      \
    Array(char,              sPreviousHostSerialNumber1,     345, 16)  \
    Array(char,              sPreviousHostSerialNumber2,     361, 16)  \
    Array(char,              sPreviousHostSerialNumber3,     377, 16)  \
    Array(char,              sAccessID,                      393, 16)  \
    Array(VT_RESERVED,       reserved1,                      409, 613) \
    Field(VT_WORD,           wChecksum,                      1022)    
PAYLOAD_STRUCTURE(QUORVEL_LOCAL_NVRAM, 1024)

// NVRAM layout of a second controller line: board identifier, then the fields of
// QUORVEL_LOCAL_NVRAM.
#define ZEMT_LOCAL_NVRAM_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,          dwBoardID,                      0)        \
    Field(VT_DWORD,          dwGlobalConfigurationSignature, 4)        \
    Array(VT_DWORD,          dwConfigurationSignature,       8, 32)    \
    Array(LOCAL_NVRAM_ERROR, ErrorLog,                       136, 16)  \
    Field(VT_BYTE,           bMemoryState,                   328)      \
    Field(VT_BYTE,           bBridgeRevision,                329)      \
    Field(VT_BYTE,           bNVRAMFlags,                    330)      \
    Array(char,              sCurrentHostSerialNumber,       331, 16)  \
    Field(VT_WORD,           wIncarnationNumber,             347)      \
    Array(char,              sPreviousHostSerialNumber1,     349, 16)  \
    Array(char,              sPreviousHostSerialNumber2,     365, 16)  \
    Array(char,              sPreviousHostSerialNumber3,     381, 16)  \
    Array(char,              sAccessID,                      397, 16)  \
    Array(VT_RESERVED,       reserved1,                      413, 609) \
    Field(VT_WORD,           wChecksum,                      1022)    
PAYLOAD_STRUCTURE(ZEMT_LOCAL_NVRAM, 1024)

// NVRAM layout of a third controller line: GPIO flag, board identifier, signatures, error
// records, host serial numbers, last lock-up, PCI slot, SAS PHY settings, CLP flags,
// world-wide identifier number, second signature set, checksum.
#define DRAXEN_LOCAL_NVRAM_LAYOUT(Field, Array, Gap) \
    Field(VT_RESERVED,       bReserved2,                     0)        \
    Field(VT_BYTE,           bGPIOFlag,                      1)        \
    Field(VT_DWORD,          dwBoardID,                      2)        \
    Field(VT_DWORD,          dwGlobalConfigurationSignature, 6)        \
    Array(VT_DWORD,          dwConfigurationSignature,       10, 32)   \
    Array(LOCAL_NVRAM_ERROR, ErrorLog,                       138, 16)  \
    Field(VT_BYTE,           bMemoryState,                   330)      \
    Field(VT_BYTE,           bBridgeRevision,                331)      \
    Field(VT_BYTE,           bNVRAMFlags,                    332)      \
    Array(char,              sCurrentHostSerialNumber,       333, 16)  \
    Field(VT_WORD,           wIncarnationNumber,             349)      \
    Array(char,              sPreviousHostSerialNumber1,     351, 16)  \
    Array(char,              sPreviousHostSerialNumber2,     367, 16)  \
    Array(char,              sPreviousHostSerialNumber3,     383, 16)  \
    Array(char,              sAccessID,                      399, 16)  \
    Field(VT_BYTE,           bLastLockup,                    415)      \
    Field(VT_BYTE,           bPCISlot,                       416)      \
    Array(VT_DWORD,          dwSASPhySettings,               417, 8)   \
    Field(VT_BYTE,           bPhySettingsValid,              449)      \
    Field(VT_BYTE,           bPhyEnable,                     450)      \
    Field(VT_BYTE,           bCLPFlags,                      451)      \
    Array(VT_BYTE,           bWWIDNumber,                    452, 8)   \
    Array(VT_DWORD,          dwConfigurationSignature2,      460, 32)  \
    Gap(588, 256)                                                      \
    Array(VT_RESERVED,       reserved1,                      844, 178) \
    Field(VT_WORD,           wChecksum,                      1022)    
PAYLOAD_STRUCTURE(DRAXEN_LOCAL_NVRAM, 1024)

// NVRAM layout of a fourth controller line (8192 bytes): the layout of DRAXEN_LOCAL_NVRAM in
// its first 1024 bytes under the member names of its own table, then reserved space and a
// second checksum at the end.
#define PLOVRIN_LOCAL_NVRAM_LAYOUT(Field, Array, Gap) \
    Field(VT_RESERVED,       bReserved2,                     0)          \
    Field(VT_BYTE,           bGPIOFlag,                      1)          \
    Field(VT_DWORD,          dwBoardID,                      2)          \
    Field(VT_DWORD,          dwGlobalConfigurationSignature, 6)          \
    Array(VT_DWORD,          dwConfigurationSignature1,      10, 32)     \
    Array(LOCAL_NVRAM_ERROR, ErrorLog,                       138, 16)    \
    Field(VT_BYTE,           bMemoryState,                   330)        \
    Field(VT_BYTE,           bBridgeRevision,                331)        \
    Field(VT_BYTE,           bNVRAMFlags,                    332)        \
    Array(char,              sCurrentHostSerialNumber,       333, 16)    \
    Field(VT_WORD,           wIncarnationNumber,             349)        \
    Array(char,              sPreviousHostSerialNumber1,     351, 16)    \
    Array(char,              sPreviousHostSerialNumber2,     367, 16)    \
    Array(char,              sPreviousHostSerialNumber3,     383, 16)    \
    Array(char,              sAccessID,                      399, 16)    \
    Field(VT_BYTE,           bLastLockup,                    415)        \
    Field(VT_BYTE,           bPCISlot,                       416)        \
    Array(VT_DWORD,          dwSASPhySettings,               417, 8)     \
    Field(VT_BYTE,           bPhySettingsValid,              449)        \
    Field(VT_BYTE,           bPhyEnable,                     450)        \
    Field(VT_BYTE,           bCLPFlags,                      451)        \
    Array(VT_BYTE,           bWWIDNumber,                    452, 8)     \
    Array(VT_DWORD,          dwConfigurationSignature2,      460, 32)    \
    Gap(588, 256)                                                        \
    Array(VT_RESERVED,       reserved2,                      844, 178)   \
    Field(VT_WORD,           wChecksum1,                     1022)       \
    Array(VT_RESERVED,       reserved1,                      1024, 7166) \
    Field(VT_WORD,           wChecksum2,                     8190)      
PAYLOAD_STRUCTURE(PLOVRIN_LOCAL_NVRAM, 8192)
