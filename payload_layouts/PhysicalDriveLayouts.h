#pragma once

#include "payload_layouts/PayloadLayout.h"

// Payload layouts of physical drives (status, error logs, fail, reset, bad-sector marking,
// fault injection) and of the buses and enclosures that hold them.
// Each list gives, per member in ascending offset: element type, name, offset and, for
// arrays, the element count.

// One logged drive error: error type, SCSI operation code and status, CAM status, sense key,
// qualifier and code, block and its validity, reference time, additional information.
#define PHYSICAL_DRIVE_ERROR_LOG_ENTRY_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bErrorType,             0)     \
    Field(VT_BYTE,     bSCSIOperationCode,     1)     \
    Field(VT_BYTE,     bSCSIStatus,            2)     \
    Field(VT_BYTE,     bCAMStatus,             3)     \
    Field(VT_BYTE,     bSenseKey,              4)     \
    Field(VT_BYTE,     bQualifier,             5)     \
    Field(VT_BYTE,     bSenseCode,             6)     \
    Field(VT_BYTE,     bBlockValid,            7)     \
    Field(VT_DWORD,    dwBlock,                8)     \
    Field(VT_DWORD,    dwReferenceTime,        12)    \
    Field(VT_WORD,     wAdditionalInformation, 16)    \
    Array(VT_RESERVED, reserved,               18, 2)
PAYLOAD_STRUCTURE(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, 20)

// Error log of a parallel-SCSI drive: entry size, entry count, next entry offset, errors
// logged, 20 entries, reference time.
#define PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,                        bEntrySize,                   0)        \
    Field(VT_WORD,                        wEntryCount,                  1)        \
    Field(VT_BYTE,                        bNextEntryOffset,             3)        \
    Field(VT_DWORD,                       dwErrorsLogged,               4)        \
    Array(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, PhysicalDriveErrorLogEntries, 8, 20)    \
    Field(VT_DWORD,                       dwReferenceTime,              408)      \
    Array(VT_RESERVED,                    reserved,                     412, 100)
PAYLOAD_STRUCTURE(PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, 512)

// Error log of a serial-attached drive: the same header as the parallel-SCSI log, 64 entries,
// reference time.
#define SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,                        bEntrySize,                   0)         \
    Field(VT_WORD,                        wEntryCount,                  1)         \
    Field(VT_BYTE,                        bNextEntryOffset,             3)         \
    Field(VT_DWORD,                       dwErrorsLogged,               4)         \
    Array(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, PhysicalDriveErrorLogEntries, 8, 64)     \
    Field(VT_DWORD,                       dwReferenceTime,              1288)      \
    Array(VT_RESERVED,                    reserved,                     1292, 244)
PAYLOAD_STRUCTURE(SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, 1536)

// Fault injection: time to the first fault and between faults, failure and error types, bus
// and drive maps, and the CAM status, SCSI status and sense data to report.
#define INJECT_FAULT_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwTimeToFirstFault,  0)      \
    Field(VT_DWORD,    dwTimeBetweenFaults, 4)      \
    Field(VT_DWORD,    dwFailureTypes,      8)      \
    Field(VT_DWORD,    dwErrorTypes,        12)     \
    Field(VT_DWORD,    dwBusMap,            16)     \
    Array(VT_BYTE,     pbDriveMap,          20, 16) \
    Array(VT_RESERVED, reserved,            36, 2)  \
    Field(VT_BYTE,     bCAMStatus,          38)     \
    Field(VT_BYTE,     bSCSIStatus,         39)     \
    Field(VT_BYTE,     bSenseKey,           40)     \
    Field(VT_BYTE,     bSenseCode,          41)     \
    Field(VT_BYTE,     bSenseCodeQualifier, 42)     \
    Field(VT_BYTE,     bSenseByte0,         43)     \
    Field(VT_DWORD,    dwSenseDataInfo,     44)    
PAYLOAD_STRUCTURE(INJECT_FAULT, 48)

// Marking a bad sector: drive number, number of bytes to invert, first byte to invert, target
// block.
#define MARK_BAD_SECTOR_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,  bDriveNumber,          0) \
    Field(VT_BYTE,  bBytesToInvert,        1) \
    Field(VT_WORD,  wStartingByteToInvert, 2) \
    Field(VT_DWORD, dwTargetBlock,         4)
PAYLOAD_STRUCTURE(MARK_BAD_SECTOR, 8)

// Status of one physical drive: bus and target, block size and counts, model, serial number
// and firmware revision, inquiry and device flags, port, box and bay, rotation speed, device
// type, SATA version, reserved-area location, world-wide identifier, PHY maps, link rates,
// redundant paths and multipath ports, firmware minimum, temperatures, queue depth, switch
// names and ports, power-on hours, endurance used, carrier authentication and versions,
// sanitize erase support, encryption flags and key name.
#define PHYSICAL_DRIVE_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bSCSIBus,                         0)         \
    Field(VT_BYTE,     bSCSIID,                          1)         \
    Field(VT_WORD,     wBlockSize,                       2)         \
    Field(VT_DWORD,    dwTotalBlocks,                    4)         \
    Field(VT_DWORD,    dwReservedBlocks,                 8)         \
    Array(char,        sDriveModel,                      12, 40)    \
    Array(char,        sDriveSerialNumber,               52, 40)    \
    Array(char,        sDriveFirmwareRevision,           92, 8)     \
    Field(VT_BYTE,     bSCSIInquiryBits,                 100)       \
    Field(VT_BYTE,     bTarselDriveStamped,              101)       \
    Field(VT_BYTE,     bLastFailureReason,               102)       \
    Field(VT_BYTE,     bDeviceFlags,                     103)       \
    Field(VT_BYTE,     bMoreDeviceFlags,                 104)       \
    Field(VT_BYTE,     bSCSILun,                         105)       \
    Field(VT_BYTE,     bYetMoreDeviceFlags,              106)       \
    Field(VT_BYTE,     bEvenMoreDeviceFlags,             107)       \
    Field(VT_DWORD,    dwSpiSpeedRules,                  108)       \
    Array(char,        sPhysicalPort,                    112, 2)    \
    Field(VT_BYTE,     bPhysicalBox,                     114)       \
    Field(VT_BYTE,     bPhysicalBay,                     115)       \
    Field(VT_DWORD,    dwRPM,                            116)       \
    Field(VT_BYTE,     bDeviceType,                      120)       \
    Field(VT_BYTE,     bSATAVersion,                     121)       \
    Field(VT_QWORD,    qwBIGTotalBlockCount,             122)       \
    Field(VT_QWORD,    qwRISStartingLBA,                 130)       \
    Field(VT_DWORD,    dwRISSize,                        138)       \
    Array(VT_BYTE,     bWWID,                            142, 20)   \
    Array(VT_BYTE,     bControllerPHYMap,                162, 32)   \
    Field(VT_WORD,     wPHYCount,                        194)       \
    Array(VT_BYTE,     bPHYConnectedDeviceType,          196, 256)  \
    Array(VT_BYTE,     bPHYToDriveBayNumber,             452, 256)  \
    Array(VT_WORD,     wPHYToAttachedDeviceIndex,        708, 256)  \
    Field(VT_BYTE,     bBoxIndex,                        1220)      \
    Field(VT_BYTE,     bZoqSupport,                      1221)      \
    Field(VT_WORD,     wExtraDeviceFlags,                1222)      \
    Array(VT_BYTE,     bNegotiatedLinkRate,              1224, 256) \
    Array(VT_BYTE,     bPhyToPhyMap,                     1480, 256) \
    Field(VT_BYTE,     bRedundantPathPresentMap,         1736)      \
    Field(VT_BYTE,     bRedundantPathFailureMap,         1737)      \
    Field(VT_BYTE,     bActivePathNumber,                1738)      \
    Array(char,        sMultiPathPort1,                  1739, 2)   \
    Array(char,        sMultiPathPort2,                  1741, 2)   \
    Array(char,        sMultiPathPort3,                  1743, 2)   \
    Array(char,        sMultiPathPort4,                  1745, 2)   \
    Array(char,        sMultiPathPort5,                  1747, 2)   \
    Array(char,        sMultiPathPort6,                  1749, 2)   \
    Array(char,        sMultiPathPort7,                  1751, 2)   \
    Array(char,        sMultiPathPort8,                  1753, 2)   \
    Field(VT_BYTE,     bMultiPathBox1,                   1755)      \
    Field(VT_BYTE,     bMultiPathBox2,                   1756)      \
    Field(VT_BYTE,     bMultiPathBox3,                   1757)      \
    Field(VT_BYTE,     bMultiPathBox4,                   1758)      \
    Field(VT_BYTE,     bMultiPathBox5,                   1759)      \
    Field(VT_BYTE,     bMultiPathBox6,                   1760)      \
    Field(VT_BYTE,     bMultiPathBox7,                   1761)      \
    Field(VT_BYTE,     bMultiPathBox8,                   1762)      \
    Field(VT_BYTE,     bMultiLUNDeviceLUNCount,          1763)      \
    Array(char,        sMinimumGoodFirmwareRevision,     1764, 8)   \
    Array(VT_BYTE,     bVendorUniqueInquiryBytes,        1772, 20)  \
    Field(VT_BYTE,     bCurrentTemperature,              1792)      \
    Field(VT_BYTE,     bTemperatureThreshold,            1793)      \
    Field(VT_BYTE,     bMaximumTemperature,              1794)      \
    Field(VT_BYTE,     bLogicalBlocksPerPhysicalBlock,   1795)      \
    Field(VT_WORD,     wCurrentQDepthLimit,              1796)      \
    Array(VT_BYTE,     pbSwitchName,                     1798, 10)  \
    Field(VT_WORD,     wSwitchPort,                      1808)      \
    Array(VT_BYTE,     pbAlternatePathsSwitchName,       1810, 40)  \
    Array(VT_BYTE,     pbAlternatePathsSwitchPort,       1850, 8)   \
    Field(VT_WORD,     wPowerOnHours,                    1858)      \
    Field(VT_WORD,     wPercentEnduranceUsed,            1860)      \
    Field(VT_BYTE,     bDriveAuthentication,             1862)      \
    Field(VT_BYTE,     bVantisCarrierAuthentication,     1863)      \
    Field(VT_BYTE,     bVantisCarrierApplicationVersion, 1864)      \
    Field(VT_BYTE,     bVantisCarrierBootloaderVersion,  1865)      \
    Field(VT_BYTE,     bSanititzeEraseSupport,           1866)      \
    Field(VT_BYTE,     bEncryptionFlags,                 1867)      \
    Array(char,        sEncryptionKeyName,               1868, 64)  \
    Array(VT_RESERVED, reserved1,                        1932, 116)
PAYLOAD_STRUCTURE(PHYSICAL_DRIVE_STATUS, 2048)

// The number of the physical drive to fail.
#define FAIL_PHYSICAL_DRIVE_OPERATION_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wPhysicalDrive, 0)      \
    Array(VT_RESERVED, reserved,       2, 510)
PAYLOAD_STRUCTURE(FAIL_PHYSICAL_DRIVE_OPERATION, 512)

// Bus and target of the device to reset.
#define RESET_SCSI_DEVICE_OPERATION_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bSCSIBus, 0)      \
    Field(VT_BYTE,     bSCSIID,  1)      \
    Array(VT_RESERVED, reserved, 2, 510)
PAYLOAD_STRUCTURE(RESET_SCSI_DEVICE_OPERATION, 512)

// Inquiry data of an enclosure: peripheral type, removable bit, versions, flags, additional
// length, support bits, vendor, product and revision.
#define BOX_INQUIRY_DATA_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bPeripheralType,   0)      \
    Field(VT_BYTE,     bRMB,              1)      \
    Field(VT_BYTE,     bVersions,         2)      \
    Field(VT_BYTE,     bMisc,             3)      \
    Field(VT_BYTE,     bAdditionalLength, 4)      \
    Array(VT_RESERVED, reserved,          5, 2)   \
    Field(VT_BYTE,     bSupportBits,      7)      \
    Array(char,        sVendorID,         8, 8)   \
    Array(char,        sProductID,        16, 16) \
    Array(char,        sProductRevision,  32, 4) 
PAYLOAD_STRUCTURE(BOX_INQUIRY_DATA, 36)

// Alarm state of an enclosure: alarm and temperature status, valid alarm bits, alarm count,
// eight specific alarm counts.
#define ALARM_STRUCTURE_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE, bAlarmStatus,         0)    \
    Field(VT_BYTE, bTempStatus,          1)    \
    Field(VT_BYTE, bValidAlarmBits,      2)    \
    Field(VT_WORD, wAlarmCount,          3)    \
    Array(VT_WORD, wSpecificAlarmCounts, 5, 8)
PAYLOAD_STRUCTURE(ALARM_STRUCTURE, 21)

// One bus or enclosure: enclosure inquiry data, installed drive map, hot-plug counts, box
// number, alarms, connection flags, fan status, more inquiry data, device type, bus map,
// interrupt count, bus faults by speed, initiator and target identifiers, port, 128-bit drive,
// bus and box maps, bay and expander counts, chassis serial number, enclosure processors and
// expanders, I/O modules, redundant paths and multipath ports, zoned bay map, 256 16-bit
// hot-plug counts.
#define SENSE_BUS_PARAMETERS_LAYOUT(Field, Array, Gap) \
    Field(BOX_INQUIRY_DATA, boxInquiryData,                     0)        \
    Field(VT_BYTE,          bInquiryValid,                      36)       \
    Field(VT_DWORD,         dwInstalledDriveMap,                37)       \
    Array(VT_WORD,          wHotPlugCount,                      41, 32)   \
    Field(VT_BYTE,          bPhysicalBox,                       105)      \
    Field(VT_RESERVED,      reserved3,                          106)      \
    Field(ALARM_STRUCTURE,  alarmData,                          107)      \
    Field(VT_WORD,          wConnectionFlags,                   128)      \
    Field(VT_BYTE,          bSCSIDeviceRevision,                130)      \
    Field(VT_BYTE,          bFanStatus,                         131)      \
    Array(VT_BYTE,          bMoreInquiryData,                   132, 64)  \
    Field(VT_DWORD,         dwSCSIDeviceType,                   196)      \
    Field(VT_DWORD,         dwBusMap,                           200)      \
    Field(VT_DWORD,         dwInterruptCount,                   204)      \
    Field(VT_DWORD,         dwUltraBusFaults,                   208)      \
    Field(VT_BYTE,          bSCSIInitiatorID,                   212)      \
    Field(VT_BYTE,          bSCSITargetID,                      213)      \
    Array(char,             sPhysicalPort,                      214, 2)   \
    Array(VT_BYTE,          pbBigInstalledDriveMap,             216, 16)  \
    Array(VT_BYTE,          pbBigBusMap,                        232, 16)  \
    Array(VT_BYTE,          pbBigBoxMap,                        248, 16)  \
    Field(VT_BYTE,          bInstalledBoxMap,                   264)      \
    Field(VT_BYTE,          bMoreConnectionFlags,               265)      \
    Field(VT_BYTE,          bBayCount,                          266)      \
    Field(VT_BYTE,          bExpanderCount,                     267)      \
    Array(char,             sChassisSerialNumber,               268, 40)  \
    Field(VT_DWORD,         dwFastBusFaults,                    308)      \
    Field(VT_DWORD,         dwUltra2BusFaults,                  312)      \
    Field(VT_DWORD,         dwUltra3BusFaults,                  316)      \
    Field(VT_DWORD,         dwUltra320BusFaults,                320)      \
    Field(VT_BYTE,          bSEPCount,                          324)      \
    Array(VT_BYTE,          bSEPDeviceTypes,                    325, 16)  \
    Array(VT_WORD,          wSEPDeviceNumbers,                  341, 16)  \
    Array(VT_WORD,          wExpanderDeviceNumbers,             373, 16)  \
    Field(VT_WORD,          wOffsetToExtendedInstalledDriveMap, 405)      \
    Field(VT_WORD,          wOffsetToExtendedBusMap,            407)      \
    Field(VT_WORD,          wOffsetToExtendedBoxMap,            409)      \
    Field(VT_RESERVED,      reserved2,                          411)      \
    Field(VT_DWORD,         dwTotalStructureLength,             412)      \
    Field(VT_WORD,          wOffsetToElementTypeModules,        416)      \
    Field(VT_WORD,          wMaximumPhysicalDevicesSupported,   418)      \
    Field(VT_BYTE,          bIOModulePresentMap,                420)      \
    Field(VT_BYTE,          bActiveIOModuleNumber,              421)      \
    Field(VT_BYTE,          bIOModuleFailureMap,                422)      \
    Field(VT_BYTE,          bRedundantPathPresentMap,           423)      \
    Field(VT_BYTE,          bRedundantPathFailureMap,           424)      \
    Field(VT_BYTE,          bActivePathNumber,                  425)      \
    Array(char,             sMultiPathPort1,                    426, 2)   \
    Array(char,             sMultiPathPort2,                    428, 2)   \
    Array(char,             sMultiPathPort3,                    430, 2)   \
    Array(char,             sMultiPathPort4,                    432, 2)   \
    Array(char,             sMultiPathPort5,                    434, 2)   \
    Array(char,             sMultiPathPort6,                    436, 2)   \
    Array(char,             sMultiPathPort7,                    438, 2)   \
    Array(char,             sMultiPathPort8,                    440, 2)   \
    Field(VT_BYTE,          bMultiPathBox1,                     442)      \
    Field(VT_BYTE,          bMultiPathBox2,                     443)      \
    Field(VT_BYTE,          bMultiPathBox3,                     444)      \
    Field(VT_BYTE,          bMultiPathBox4,                     445)      \
    Field(VT_BYTE,          bMultiPathBox5,                     446)      \
    Field(VT_BYTE,          bMultiPathBox6,                     447)      \
    Field(VT_BYTE,          bMultiPathBox7,                     448)      \
    Field(VT_BYTE,          bMultiPathBox8,                     449)      \
    Array(VT_BYTE,          pbZonedInEnclosureBayMap,           450, 32)  \
    Field(VT_DWORD,         dwFixedStructureLength,             482)      \
    Array(VT_WORD,          wBigHotPlugCount,                   486, 256) \
    Array(VT_RESERVED,      reserved1,                          998, 26) 
PAYLOAD_STRUCTURE(SENSE_BUS_PARAMETERS, 1024)

// External enclosure: fan, power supply and voltage regulator status, temperature trip, alarm
// and hysteresis points, temperature sensor status, inquiry data.
#define EXTERNAL_BOX_PARAMETERS_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE,          bFanStatus,                    0, 8)    \
    Array(VT_BYTE,          bPowerSupplyStatus,            8, 8)    \
    Array(VT_BYTE,          bVoltageRegulatorModuleStatus, 16, 8)   \
    Field(VT_BYTE,          bTemperatureTripPoint,         24)      \
    Field(VT_BYTE,          bTemperatureAlarmPoint,        25)      \
    Field(VT_BYTE,          bTemperatureHysteresis,        26)      \
    Field(VT_RESERVED,      reserved2,                     27)      \
    Array(VT_WORD,          wTemperatureSensorStatus,      28, 8)   \
    Field(BOX_INQUIRY_DATA, boxInquiryData,                44)      \
    Array(VT_RESERVED,      reserved1,                     80, 432)
PAYLOAD_STRUCTURE(EXTERNAL_BOX_PARAMETERS, 512)
