#pragma once

#include "payload_layouts/PayloadLayout.h"

// Payload layouts of the controller itself, its storage subsystem, its redundant partner,
// its events, and its cache and caching volumes.
// Each list gives, per member in ascending offset: element type, name, offset and, for
// arrays, the element count.

// Redundant-controller state: supported and current mode, status, failure reason, warning
// codes, slot control, linked controller addresses and identifiers, controller types, physical
// slots, logical-unit ownership, path-change limits, structure lengths.
#define REDUNDANT_CONTROLLER_PARAMETERS_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bSupportedControllerModes,                0)        \
    Field(VT_BYTE,     bCurrentControllerMode,                   1)        \
    Field(VT_BYTE,     bControllerStatus,                        2)        \
    Field(VT_BYTE,     bRedundantFailureReason,                  3)        \
    Field(VT_DWORD,    dwRedundantWarningCodes,                  4)        \
    Field(VT_BYTE,     bSlotControlFlags,                        8)        \
    Field(VT_BYTE,     bLinkedIRQ,                               9)        \
    Field(VT_WORD,     wLinked16bitIOAddress,                    10)       \
    Field(VT_DWORD,    dwLinkedMemoryAddress,                    12)       \
    Array(char,        sCurrentControllerIdentifier,             16, 32)   \
    Array(char,        sLinkedControllerIdentifier,              48, 32)   \
    Array(char,        sCommonControllerIdentifier,              80, 32)   \
    Field(VT_BYTE,     bCurrentControllerType,                   112)      \
    Field(VT_BYTE,     bLinkedControllerType,                    113)      \
    Field(VT_WORD,     wMoreSlotControlFlags,                    114)      \
    Field(VT_DWORD,    dwLinked32bitIOAddress,                   116)      \
    Array(VT_BYTE,     pbPhysicalSlots,                          120, 2)   \
    Array(VT_BYTE,     pbControllerOrder,                        122, 2)   \
    Field(VT_DWORD,    dwCurrentLunOwnership,                    124)      \
    Field(VT_DWORD,    dwPreferedLunOwnership,                   128)      \
    Field(VT_BYTE,     bMinimumPercentProxiedRequests,           132)      \
    Field(VT_BYTE,     bMinimumRequestsForImplicitPathChange,    133)      \
    Field(VT_BYTE,     bMinimumPathOwnershipTimeAfterBoot,       134)      \
    Field(VT_BYTE,     bMinimumPathOwnershipTimeAfterPathChange, 135)      \
    Field(VT_WORD,     wOffsetToExtendedCurrentLunOwnership,     136)      \
    Field(VT_WORD,     wOffsetToExtendedPreferedLunOwnership,    138)      \
    Field(VT_DWORD,    dwTotalStructureLength,                   140)      \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,          144)      \
    Field(VT_DWORD,    dwFixedStructureLength,                   146)      \
    Array(VT_RESERVED, reserved1,                                150, 362)
PAYLOAD_STRUCTURE(REDUNDANT_CONTROLLER_PARAMETERS, 512)

// The disable flag of a cache flush.
#define FLUSH_DISABLE_CACHE_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wDisableFlag, 0)      \
    Array(VT_RESERVED, reserved,     2, 510)
PAYLOAD_STRUCTURE(FLUSH_DISABLE_CACHE, 512)

// Controller identification: configured logical drives, configuration signature, firmware,
// boot-block and option-ROM revisions, drive-present, external-drive and non-disk maps in
// 32-bit and 128-bit forms, board identifier, chip revisions, controller and host flags,
// limits (blocks, devices, paths, stripe sizes), port status, cache sizes and batteries,
// vendor and product identifiers, firmware build number and compile time stamp, encryption
// status.
#define IDENTIFY_CONTROLLER_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bConfiguredLogicalDrives,             0)        \
    Field(VT_DWORD,    dwConfigurationSignature,             1)        \
    Array(char,        sRAMFirmwareRev,                      5, 4)     \
    Array(char,        sROMFirmwareRev,                      9, 4)     \
    Field(VT_BYTE,     bHardwareRevision,                    13)       \
    Array(char,        sBootBlockRevision,                   14, 4)    \
    Field(VT_DWORD,    dwDrivePresentMap,                    18)       \
    Field(VT_DWORD,    dwExternalDriveMap,                   22)       \
    Field(VT_DWORD,    dwBoardID,                            26)       \
    Field(VT_BYTE,     bSwappedCableFlags,                   30)       \
    Field(VT_DWORD,    dwNonDiskMap,                         31)       \
    Field(VT_BYTE,     bBadHostRAMAddr,                      35)       \
    Field(VT_BYTE,     bCPURev,                              36)       \
    Field(VT_BYTE,     bPDPIRev,                             37)       \
    Field(VT_BYTE,     bEPICRev,                             38)       \
    Field(VT_BYTE,     bDIZERev,                             39)       \
    Field(char,        cMarketingRevision,                   40)       \
    Field(VT_BYTE,     bControllerFlags,                     41)       \
    Field(VT_BYTE,     bHostFlags,                           42)       \
    Field(VT_BYTE,     bExpandDisableCode,                   43)       \
    Field(VT_BYTE,     bProtocolChipCount,                   44)       \
    Field(VT_DWORD,    dwMaximumBlocks,                      45)       \
    Field(VT_DWORD,    dwControllerClock,                    49)       \
    Field(VT_BYTE,     bDrivesPerBus,                        53)       \
    Array(VT_BYTE,     pbBigDrivePresentMap,                 54, 16)   \
    Array(VT_BYTE,     pbBigExternalDriveMap,                70, 16)   \
    Array(VT_BYTE,     pbBigNonDiskMap,                      86, 16)   \
    Field(VT_WORD,     wTaskFlags,                           102)      \
    Field(VT_BYTE,     bBussesForICL,                        104)      \
    Field(VT_BYTE,     bSupportedControllerModes,            105)      \
    Field(VT_BYTE,     bCurrentControllerMode,               106)      \
    Field(VT_BYTE,     bControllerStatus,                    107)      \
    Field(VT_BYTE,     bRedundantFailureReason,              108)      \
    Field(VT_BYTE,     bUnsupportedVORSEBusses,              109)      \
    Field(VT_BYTE,     bHostI2CAutorev,                      110)      \
    Field(VT_BYTE,     bCPLDRevision,                        111)      \
    Field(VT_BYTE,     bFibreChipCount,                      112)      \
    Field(VT_BYTE,     bDaughterboardType,                   113)      \
    Field(VT_BYTE,     bMoreSwappedCableFlags,               114)      \
    Gap(115, 1)                                                        \
    Field(VT_BYTE,     bAccessModuleStatus,                  116)      \
    Field(VT_BYTE,     bVLQSupport,                          117)      \
    Array(VT_BYTE,     pbFeaturesSupported,                  118, 11)  \
    Array(char,        sROMInactiveRev,                      129, 4)   \
    Field(VT_BYTE,     bActiveROMStatus,                     133)      \
    Field(VT_BYTE,     bPPCtoPCIBridgeStatus,                134)      \
    Field(VT_DWORD,    dwRedundantServerInfo,                135)      \
    Field(VT_BYTE,     bPercentWriteCache,                   139)      \
    Field(VT_WORD,     wDaughterboardSizeInMB,               140)      \
    Field(VT_BYTE,     bCacheBatteryCount,                   142)      \
    Field(VT_WORD,     wTotalAvailableMemorySize,            143)      \
    Field(VT_BYTE,     bMoreControllerFlags,                 145)      \
    Field(VT_BYTE,     bXBoardHostI2CAutorev,                146)      \
    Field(VT_BYTE,     bBatteryPICRev,                       147)      \
    Array(char,        sDDFFVersion,                         148, 4)   \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,      152)      \
    Field(VT_WORD,     wExtendedLogicalUnitCount,            154)      \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported,     156)      \
    Field(VT_WORD,     wMaximumPhysicalDrivesPerLogicalUnit, 158)      \
    Field(VT_BYTE,     bEnclosureCount,                      160)      \
    Field(VT_BYTE,     bExpanderCount,                       161)      \
    Field(VT_WORD,     wOffsetToExtendedDrivePresentMap,     162)      \
    Field(VT_WORD,     wOffsetToExtendedExternalDriveMap,    164)      \
    Field(VT_WORD,     wOffsetToExtendedNonDiskMap,          166)      \
    Array(VT_BYTE,     bInternalPortStatus,                  168, 8)   \
    Array(VT_BYTE,     bExternalPortStatus,                  176, 8)   \
    Field(VT_DWORD,    dwYetMoreControllerFlags,             184)      \
    Field(VT_BYTE,     bLastLockup,                          188)      \
    Field(VT_BYTE,     bPCISlot,                             189)      \
    Field(VT_WORD,     wFirmwareBuildNumber,                 190)      \
    Field(VT_DWORD,    dwMaximumSafeFullStripeSizeMB,        192)      \
    Field(VT_DWORD,    dwTotalStructureLength,               196)      \
    Array(char,        sVendorID,                            200, 8)   \
    Array(char,        sProductID,                           208, 16)  \
    Field(VT_DWORD,    dwExtendedLastLockup,                 224)      \
    Field(VT_WORD,     wMaximumRAID01StripeSize,             228)      \
    Field(VT_WORD,     wMaximumRAID45StripeSize,             230)      \
    Field(VT_WORD,     wMaximumRAID6StripeSize,              232)      \
    Field(VT_WORD,     wYetMoreSwappedCableFlags,            234)      \
    Field(VT_BYTE,     bMaximumDevicePaths,                  236)      \
    Field(VT_RESERVED, reserved2,                            237)      \
    Field(VT_WORD,     wOffsetToZonedInDriveMap,             238)      \
    Field(VT_DWORD,    dwFixedStructureLength,               240)      \
    Array(char,        sFirmwareCompileTimeStamp,            244, 24)  \
    Field(VT_DWORD,    dwEvenMoreControllerFlags,            268)      \
    Field(VT_WORD,     wHostInitializationCode,              272)      \
    Field(VT_WORD,     wPembaImageSize,                      274)      \
    Array(char,        sOptionRomFWRev,                      276, 4)   \
    Field(VT_WORD,     wOptionRomFWBuild,                    280)      \
    Field(VT_WORD,     wEncryptionStatus,                    282)      \
    Field(VT_DWORD,    dwExtraControllerFlags,               284)      \
    Array(VT_RESERVED, reserved1,                            288, 224)
PAYLOAD_STRUCTURE(IDENTIFY_CONTROLLER, 512)

// Controller settings: LED flag, command-list verification, parity stripes, queue depth,
// elevator, transfer mode and width, rebuild, expand and snapshot priorities, software and
// hardware names, boot prompt time-out, path selection, NVRAM and drive configuration flags,
// temperature limits, command coalescing, access identifier, primary and secondary boot LUN.
#define CONTROLLER_PARAMETERS_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bLEDFlag,                           0)        \
    Field(VT_BYTE,     bCmdListVerification,               1)        \
    Field(VT_BYTE,     bBackedOutWriteDrives,              2)        \
    Field(VT_WORD,     wParityStripes,                     3)        \
    Field(VT_BYTE,     bControllerConfigurationFlags,      5)        \
    Field(VT_WORD,     wQueueDepth,                        6)        \
    Field(VT_WORD,     wElevatorTrend,                     8)        \
    Field(VT_BYTE,     bElevatorState,                     10)       \
    Field(VT_BYTE,     bForceScanComplete,                 11)       \
    Field(VT_BYTE,     bForcedTransferMode,                12)       \
    Field(VT_BYTE,     bForcedTransferWidth,               13)       \
    Field(VT_BYTE,     bRebuildPriority,                   14)       \
    Field(VT_BYTE,     bExpandPriority,                    15)       \
    Field(VT_BYTE,     bHostSdbASICFix,                    16)       \
    Field(VT_BYTE,     bPDPIBurstDisabled,                 17)       \
    Array(char,        sSoftwareName,                      18, 64)   \
    Array(char,        sHardwareName,                      82, 32)   \
    Field(VT_BYTE,     bBridgeRevision,                    114)      \
    Field(VT_BYTE,     bSnapshotPriority,                  115)      \
    Field(VT_DWORD,    dwOSSpecific,                       116)      \
    Field(VT_BYTE,     bPOSTPromptTimeout,                 120)      \
    Field(VT_BYTE,     bAutomaticDriveSlamming,            121)      \
    Field(VT_BYTE,     bDevicePathSelectionMethod,         122)      \
    Field(VT_BYTE,     bNVRAMFlags,                        123)      \
    Field(VT_BYTE,     bCacheNVRAMFlags,                   124)      \
    Field(VT_BYTE,     bDriveConfigurationFlags,           125)      \
    Array(VT_RESERVED, reserved2,                          126, 2)   \
    Field(VT_BYTE,     bOverTemperatureWarning,            128)      \
    Field(VT_BYTE,     bOverTemperatureShutdown,           129)      \
    Field(VT_BYTE,     bOverTemperatureConditionCancelled, 130)      \
    Field(VT_BYTE,     bMaxCoalesceCommands,               131)      \
    Field(VT_DWORD,    dwMaxCoalesceDelay,                 132)      \
    Array(char,        sPEMBAPassword,                     136, 4)   \
    Array(char,        sAccessID,                          140, 16)  \
    Array(char,        sPrimaryBootLUN,                    156, 16)  \
    Array(char,        sSecondaryBootLUN,                  172, 16)  \
    Array(VT_RESERVED, reserved1,                          188, 324)
PAYLOAD_STRUCTURE(CONTROLLER_PARAMETERS, 512)

// Cache configuration and status: disabled and failure maps, read and write cache sizes,
// offsets of extended maps, cache flags and disable code, memory sizes, batteries and their
// status, parity errors, error log, board presence, NVRAM load status, cache percentages and
// their defaults, detailed battery and cache-module hardware status.
#define CACHE_CONFIG_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwCacheDisabledMap,                     0)        \
    Field(VT_WORD,     wReadCacheSize,                         4)        \
    Field(VT_WORD,     wWriteCacheSize,                        6)        \
    Field(VT_BYTE,     bDisableFlag,                           8)        \
    Field(VT_WORD,     wOffsetToExtendedCacheDisabledMap,      9)        \
    Field(VT_WORD,     wOffsetToExtendedCacheFailureMap,       11)       \
    Field(VT_WORD,     wOffsetToExtendedReadCacheDisabledMap,  13)       \
    Field(VT_BYTE,     bCacheConfigurationFlags,               15)       \
    Field(VT_DWORD,    dwTotalStructureLength,                 16)       \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,        20)       \
    Field(VT_WORD,     wOffsetToExtendedWriteCacheDisabledMap, 22)       \
    Field(VT_DWORD,    dwFixedStructureLength,                 24)       \
    Array(VT_RESERVED, reserved3,                              28, 4)    \
    Field(VT_DWORD,    dwCacheFlags,                           32)       \
    Field(VT_WORD,     wCacheDisableCode,                      36)       \
    Field(VT_WORD,     wTotalMemorySize,                       38)       \
    Field(VT_WORD,     wBatteryCount,                          40)       \
    Field(VT_WORD,     wBatteryStatus,                         42)       \
    Field(VT_WORD,     wParityReadErrors,                      44)       \
    Field(VT_WORD,     wParityWriteErrors,                     46)       \
    Array(VT_BYTE,     bErrorLog,                              48, 160)  \
    Field(VT_WORD,     wFailedBatteries,                       208)      \
    Field(VT_BYTE,     bBoardPresent,                          210)      \
    Field(VT_DWORD,    dwCacheFailureMap,                      211)      \
    Field(VT_BYTE,     bMaxErrorLogEntries,                    215)      \
    Field(VT_BYTE,     bNVRAMLoadStatus,                       216)      \
    Field(VT_BYTE,     bMemorySizeShiftFactor,                 217)      \
    Field(VT_WORD,     wNonBatteryBackedMemorySize,            218)      \
    Field(VT_BYTE,     bMemoryState,                           220)      \
    Field(VT_BYTE,     bCacheAutoRev,                          221)      \
    Field(VT_WORD,     wTotalAvailableMemorySize,              222)      \
    Field(VT_BYTE,     bPercentReadCache,                      224)      \
    Field(VT_BYTE,     bPercentWriteCache,                     225)      \
    Field(VT_BYTE,     bDefaultPercentReadCache,               226)      \
    Field(VT_BYTE,     bDefaultPercentWriteCache,              227)      \
    Field(VT_WORD,     wInstalledBatteries,                    228)      \
    Field(VT_BYTE,     bCacheSupportFlags,                     230)      \
    Field(VT_BYTE,     reserved2,                              231)      \
    Array(VT_BYTE,     bDetailedBatteryStatus,                 232, 16)  \
    Array(VT_BYTE,     bDetailedBrellquistHardwareStatus,      248, 8)   \
    Array(VT_RESERVED, reserved1,                              256, 256)
PAYLOAD_STRUCTURE(CACHE_CONFIG_STATUS, 512)

// Caching-volume parameters as reported: version, caching algorithm, write policy, primary
// LUN, cache line size in blocks, command limits, warm depth.
#define LU_CACHE_SENSE_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wValidDataLength,      0)       \
    Field(VT_BYTE,     bVersion,              2)       \
    Field(VT_BYTE,     bCachingAlgorithm,     3)       \
    Field(VT_BYTE,     bWritePolicy,          4)       \
    Field(VT_WORD,     wPrimaryLUN,           5)       \
    Field(VT_DWORD,    dwCacheLineSizeBlocks, 7)       \
    Field(VT_BYTE,     bMaxWriteCommands,     11)      \
    Field(VT_BYTE,     bMaxReadCommands,      12)      \
    Array(VT_RESERVED, reserved1,             13, 51)  \
    Array(VT_RESERVED, reserved2,             64, 11)  \
    Field(VT_BYTE,     bWarmDepth,            75)      \
    Array(VT_BYTE,     reserved3,             76, 436)
PAYLOAD_STRUCTURE(LU_CACHE_SENSE, 512)

// Caching-volume parameters for creation; the same layout as LU_CACHE_SENSE.
#define LU_CACHE_CREATE_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wValidDataLength,      0)       \
    Field(VT_BYTE,     bVersion,              2)       \
    Field(VT_BYTE,     bCachingAlgorithm,     3)       \
    Field(VT_BYTE,     bWritePolicy,          4)       \
    Field(VT_WORD,     wPrimaryLUN,           5)       \
    Field(VT_DWORD,    dwCacheLineSizeBlocks, 7)       \
    Field(VT_BYTE,     bMaxWriteCommands,     11)      \
    Field(VT_BYTE,     bMaxReadCommands,      12)      \
    Array(VT_RESERVED, reserved1,             13, 51)  \
    Array(VT_RESERVED, reserved2,             64, 11)  \
    Field(VT_BYTE,     bWarmDepth,            75)      \
    Array(VT_BYTE,     reserved3,             76, 436)
PAYLOAD_STRUCTURE(LU_CACHE_CREATE, 512)

// Caching-volume statistics: state, dirty cache lines, read and write hits and misses by kind,
// load failures, locked misses.
#define LU_CACHE_STATS_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,  wValidDataLength,        0)        \
    Field(VT_BYTE,  bVersion,                2)        \
    Field(VT_BYTE,  bCacheState,             3)        \
    Field(VT_DWORD, dwDirtyCacheLines,       4)        \
    Field(VT_QWORD, qwReadCacheHits,         8)        \
    Field(VT_QWORD, qwReadCacheMissDoLoad,   16)       \
    Field(VT_QWORD, qwReadCacheMissLoading,  24)       \
    Field(VT_QWORD, qwReadCacheMissSkip,     32)       \
    Field(VT_QWORD, qwWriteCacheHits,        40)       \
    Field(VT_QWORD, qwWriteCacheMissDoLoad,  48)       \
    Field(VT_QWORD, qwWriteCacheMissLoading, 56)       \
    Field(VT_QWORD, qwWriteCacheMissSkip,    64)       \
    Field(VT_DWORD, dwLoadFailures,          72)       \
    Field(VT_QWORD, qwReadCacheMissTotal,    76)       \
    Field(VT_QWORD, qwWriteCacheMissTotal,   84)       \
    Field(VT_QWORD, qwReadCacheMissLocked,   92)       \
    Field(VT_QWORD, qwWriteCacheMissLocked,  100)      \
    Array(VT_BYTE,  reserved1,               108, 404)
PAYLOAD_STRUCTURE(LU_CACHE_STATS, 512)

// Memory used and available for caching volumes, and four caching algorithm descriptions
// (type, bytes per cache line, header size, volumes per cache volume, size limits).
#define LU_CACHE_RAM_INFO_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,  wValidDataLength,                 0)       \
    Field(VT_BYTE,  bVersion,                         2)       \
    Field(VT_DWORD, dwMemoryUsedForLUCacheBytes,      3)       \
    Field(VT_DWORD, dwMemoryAvailableForLUCacheBytes, 7)       \
    Field(VT_BYTE,  bAlgo0Type,                       11)      \
    Field(VT_BYTE,  bAlgo0BytesPerCacheLine,          12)      \
    Field(VT_WORD,  wAlgo0FixedHeaderSizeBytes,       13)      \
    Field(VT_BYTE,  bAlgo0DataVolumesPerCacheVolume,  15)      \
    Field(VT_BYTE,  bAlgo0MaxCacheVolumeSizeBits,     16)      \
    Field(VT_BYTE,  bAlgo0MaxDataVolumeSizeBits,      17)      \
    Field(VT_BYTE,  bAlgo1Type,                       18)      \
    Field(VT_BYTE,  bAlgo1BytesPerCacheLine,          19)      \
    Field(VT_WORD,  wAlgo1FixedHeaderSizeBytes,       20)      \
    Field(VT_BYTE,  bAlgo1DataVolumesPerCacheVolume,  22)      \
    Field(VT_BYTE,  bAlgo1MaxCacheVolumeSizeBits,     23)      \
    Field(VT_BYTE,  bAlgo1MaxDataVolumeSizeBits,      24)      \
    Field(VT_BYTE,  bAlgo2Type,                       25)      \
    Field(VT_BYTE,  bAlgo2BytesPerCacheLine,          26)      \
    Field(VT_WORD,  wAlgo2FixedHeaderSizeBytes,       27)      \
    Field(VT_BYTE,  bAlgo2DataVolumesPerCacheVolume,  29)      \
    Field(VT_BYTE,  bAlgo2MaxCacheVolumeSizeBits,     30)      \
    Field(VT_BYTE,  bAlgo2MaxDataVolumeSizeBits,      31)      \
    Field(VT_BYTE,  bAlgo3Type,                       32)      \
    Field(VT_BYTE,  bAlgo3BytesPerCacheLine,          33)      \
    Field(VT_WORD,  wAlgo3FixedHeaderSizeBytes,       34)      \
    Field(VT_BYTE,  bAlgo3DataVolumesPerCacheVolume,  36)      \
    Field(VT_BYTE,  bAlgo3MaxCacheVolumeSizeBits,     37)      \
    Field(VT_BYTE,  bAlgo3MaxDataVolumeSizeBits,      38)      \
    Array(VT_BYTE,  reserved1,                        39, 473)
PAYLOAD_STRUCTURE(LU_CACHE_RAM_INFO, 512)

// One port: controller PHY map and the two-character port name.
#define PHYSICAL_PORT_INFO_LAYOUT(Field, Array, Gap) \
    Field(VT_QWORD,    qwControllerPhyMap, 0)     \
    Array(char,        sPhysicalPort,      8, 2)  \
    Array(VT_RESERVED, reserved,           10, 2)
PAYLOAD_STRUCTURE(PHYSICAL_PORT_INFO, 12)

// One port: its SAS address.
#define ADDITIONAL_PHYSICAL_PORT_INFO_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE,     bSASAddress, 0, 8)  \
    Array(VT_RESERVED, reserved,    8, 24)
PAYLOAD_STRUCTURE(ADDITIONAL_PHYSICAL_PORT_INFO, 32)

// Storage subsystem information: controller slot, chassis, controller, cache and component
// serial numbers, port and node names, port counts, internal and external port information (8
// ports each), product identifier, temperatures, host-bus-adapter firmware and option-ROM
// revisions, cache module data width and transfer rate.
#define SUBSYSTEM_PARAMETERS_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,                       bControllerSlotNumber,           0)         \
    Array(VT_RESERVED,                   reserved4,                       1, 3)      \
    Array(char,                          sChassisSerialNumber,            4, 32)     \
    Array(VT_BYTE,                       bPortName,                       36, 8)     \
    Array(char,                          sControllerSerialNumber,         44, 32)    \
    Array(char,                          sCacheSerialNumber,              76, 32)    \
    Array(VT_BYTE,                       bLinkedPortName,                 108, 8)    \
    Array(char,                          sLinkedControllerSerialNumber,   116, 32)   \
    Array(char,                          sLinkedCacheSerialNumber,        148, 32)   \
    Array(char,                          sSystemBoardSerialNumber,        180, 32)   \
    Array(char,                          sPowerBackplaneSerialNumber,     212, 32)   \
    Array(char,                          sSCSIDriveBackplaneSerialNumber, 244, 32)   \
    Array(char,                          sFanModuleSerialNumber,          276, 32)   \
    Array(char,                          sPowerSupply0SerialNumber,       308, 32)   \
    Array(char,                          sPowerSupply1SerialNumber,       340, 32)   \
    Array(char,                          sPowerBayFanModuleSerialNumber,  372, 32)   \
    Array(char,                          sFibreDaughterBoardSerialNumber, 404, 16)   \
    Array(char,                          bNodeName,                       420, 8)    \
    Array(char,                          sDriveBackplane1SerialNumber,    428, 32)   \
    Array(char,                          sFanModule1SerialNumber,         460, 32)   \
    Field(VT_BYTE,                       bInternalPortCount,              492)       \
    Field(VT_BYTE,                       bExternalPortCount,              493)       \
    Array(VT_RESERVED,                   reserved3,                       494, 2)    \
    Array(PHYSICAL_PORT_INFO,            internalPortInfo,                496, 8)    \
    Array(PHYSICAL_PORT_INFO,            externalPortInfo,                592, 8)    \
    Array(char,                          sProductID,                      688, 16)   \
    Field(VT_DWORD,                      dwTotalStructureLength,          704)       \
    Array(ADDITIONAL_PHYSICAL_PORT_INFO, additionalInternalPortInfo,      708, 8)    \
    Array(ADDITIONAL_PHYSICAL_PORT_INFO, additionalExternalPortInfo,      964, 8)    \
    Field(VT_BYTE,                       bControllerTemperature,          1220)      \
    Field(VT_BYTE,                       bCacheModuleTemperature,         1221)      \
    Field(VT_BYTE,                       bSupercapTemperature,            1222)      \
    Array(VT_RESERVED,                   reserved2,                       1223, 1)   \
    Array(VT_BYTE,                       sHBAFirmwareRev,                 1224, 16)  \
    Array(VT_BYTE,                       sHBAModeOptionROMRev,            1240, 16)  \
    Field(VT_WORD,                       wCacheModuleDataWidth,           1256)      \
    Field(VT_WORD,                       wCacheModuleXferRate,            1258)      \
    Array(VT_RESERVED,                   reserved1,                       1260, 340)
PAYLOAD_STRUCTURE(SUBSYSTEM_PARAMETERS, 1600)

// Expansion ability: support flags, expansion memory size, transformation capability status
// (32 bytes), offset of the extended status, logical-device limit, structure lengths.
#define SENSE_EXPANSION_ABILITY_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwSupportFlags,                                  0)       \
    Field(VT_DWORD,    dwExpansionMemorySize,                           4)       \
    Array(VT_BYTE,     pbTransformationCapabilityStatus,                8, 32)   \
    Field(VT_WORD,     wOffsetToExtendedTransformationCapabilityStatus, 40)      \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,                 42)      \
    Field(VT_DWORD,    dwTotalStructureLength,                          44)      \
    Field(VT_DWORD,    dwFixedStructureLength,                          48)      \
    Array(VT_RESERVED, reserved1,                                       52, 460)
PAYLOAD_STRUCTURE(SENSE_EXPANSION_ABILITY, 512)

// One controller event: relative controller time, class, subclass and detail codes,
// event-specific data, message text, tag, day, month, year and seconds, selective-presentation
// flags.
#define NOTIFY_ON_EVENT_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwRelativeControllerTime, 0)        \
    Field(VT_WORD,     wEventClassCode,          4)        \
    Field(VT_WORD,     wEventSubClassCode,       6)        \
    Field(VT_WORD,     wEventDetailCode,         8)        \
    Array(VT_BYTE,     bEventSpecificDataFields, 10, 64)   \
    Array(char,        sMessage,                 74, 80)   \
    Field(VT_DWORD,    dwEventTag,               154)      \
    Field(VT_BYTE,     bEventDay,                158)      \
    Field(VT_BYTE,     bEventMonth,              159)      \
    Field(VT_WORD,     wEventYear,               160)      \
    Field(VT_DWORD,    dwEventSeconds,           162)      \
    Array(VT_RESERVED, reserved2,                166, 18)  \
    Field(VT_DWORD,    dwSSPFlags,               184)      \
    Array(VT_RESERVED, reserved1,                188, 324)
PAYLOAD_STRUCTURE(NOTIFY_ON_EVENT, 512)
