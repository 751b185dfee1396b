#pragma once

#include "payload_layouts/PayloadLayout.h"

// Payload layouts of logical drives: configuration, identification, status, labels, order,
// mirror pairs, erase state and input and output profiles.
// Each list gives, per member in ascending offset: element type, name, offset and, for
// arrays, the element count.

// Drive erase state: offsets to the physical-drive and logical-drive erase state, device
// limits, structure lengths, support and option flags.
#define ERASE_STATE_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    wOffsetToPhysicalDriveEraseState, 0)       \
    Field(VT_DWORD,    wOffsetToLogicalDriveEraseState,  4)       \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported, 8)       \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,  10)      \
    Field(VT_DWORD,    dwTotalStructureLength,           12)      \
    Field(VT_DWORD,    dwFixedStructureLength,           16)      \
    Field(VT_BYTE,     bSupportFlags,                    20)      \
    Field(VT_BYTE,     bOptionFlags,                     21)      \
    Array(VT_RESERVED, reserved,                         22, 490)
PAYLOAD_STRUCTURE(ERASE_STATE, 512)

// Paired drive numbers (256 words), with the offset of the extended list, the drives-per-unit
// limit and structure lengths.
#define MIRROR_DRIVE_PAIR_INFO_LAYOUT(Field, Array, Gap) \
    Array(VT_WORD,     pwPairedDrive,                        0, 256)   \
    Field(VT_WORD,     wOffsetToExtendedPairedDrive,         512)      \
    Field(VT_WORD,     wMaximumPhysicalDrivesPerLogicalUnit, 514)      \
    Field(VT_DWORD,    dwTotalStructureLength,               516)      \
    Field(VT_DWORD,    dwFixedStructureLength,               520)      \
    Array(VT_RESERVED, reserved,                             524, 500)
PAYLOAD_STRUCTURE(MIRROR_DRIVE_PAIR_INFO, 1024)

// A logical-drive identifier and its 64-byte label.
#define LABEL_LOGICAL_DRIVE_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwLogicalDriveIdentifier, 0)       \
    Array(VT_BYTE,     pbLogicalDriveLabel,      4, 64)   \
    Array(VT_RESERVED, reserved,                 68, 444)
PAYLOAD_STRUCTURE(LABEL_LOGICAL_DRIVE, 512)

// New order of logical drives: unit numbers (32 bytes), offset of the extended list, the
// logical-device limit, structure lengths.
#define REORDER_LOGICAL_DRIVES_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE,     pbUnitNumber,                    0, 32)   \
    Field(VT_WORD,     wOffsetToExtendedUnitNumber,     32)      \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported, 34)      \
    Field(VT_DWORD,    dwTotalStructureLength,          36)      \
    Field(VT_DWORD,    dwFixedStructureLength,          40)      \
    Array(VT_RESERVED, reserved,                        44, 468)
PAYLOAD_STRUCTURE(REORDER_LOGICAL_DRIVES, 512)

// Legacy drive geometry: cylinders, heads, translation signature, sectors per track,
// precompensation cylinder, ECC burst, drive control, landing zone, checksum.
#define DRIVE_PARAM_TABLE_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD, wMaxCylinders,         0)  \
    Field(VT_BYTE, bMaxHeads,             2)  \
    Field(VT_BYTE, bTranslationSignature, 3)  \
    Field(VT_BYTE, bPhysSectorsPerTrack,  4)  \
    Field(VT_WORD, wPreCompCylinder,      5)  \
    Field(VT_BYTE, bMaxECCBurst,          7)  \
    Field(VT_BYTE, bDriveControl,         8)  \
    Field(VT_WORD, wMaxPhysicalCylinders, 9)  \
    Field(VT_BYTE, bMaxPhysicalHeads,     11) \
    Field(VT_WORD, wLandingZone,          12) \
    Field(VT_BYTE, bSectorsPerTrack,      14) \
    Field(VT_BYTE, bChecksum,             15)
PAYLOAD_STRUCTURE(DRIVE_PARAM_TABLE, 16)

// Configuration of one logical drive: signature, port, data distribution, surface analysis
// control, drive counts, fault-tolerance mode, block counts and size, parity settings, drive
// parameter table, drive and spare assignment maps (32-bit and 128-bit), configuration flags,
// other-volume links, controller order, data offset, BIOS disable flag, version stamps, backup
// time stamp, snapshot settings, extended offsets, caching-volume settings.
#define LOGICAL_DRIVE_CONFIG_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,          dwSignature,                             0)        \
    Field(VT_WORD,           wCPCPort,                                4)        \
    Field(VT_BYTE,           bDataDistributionMode,                   6)        \
    Field(VT_BYTE,           bSurfaceAnalysisControl,                 7)        \
    Field(VT_WORD,           wPhysicalDrives,                         8)        \
    Field(VT_WORD,           wAssignedDrives,                         10)       \
    Field(VT_WORD,           wFaultToleranceMode,                     12)       \
    Field(VT_WORD,           wDrivesConsumedForFaultTolerance,        14)       \
    Field(VT_QWORD,          qwBigBlocksInLogicalDrive,               16)       \
    Field(VT_WORD,           wBlockSize,                              24)       \
    Field(VT_BYTE,           bMoreUnitFlags,                          26)       \
    Array(VT_RESERVED,       reserved1,                               27, 1)    \
    Field(VT_BYTE,           bFastParityInitialization,               28)       \
    Field(VT_BYTE,           bNumberOfParityGroups,                   29)       \
    Field(DRIVE_PARAM_TABLE, logicalDriveParamTable,                  30)       \
    Field(VT_DWORD,          dwDriveAssignmentMap,                    46)       \
    Field(VT_WORD,           wDistribution,                           50)       \
    Field(VT_DWORD,          dwSpareAssignmentMap,                    52)       \
    Field(VT_BYTE,           bBreakUpFlags,                           56)       \
    Field(VT_BYTE,           bConfigurationFlags,                     57)       \
    Field(VT_DWORD,          dwOtherVolumeSignature,                  58)       \
    Field(VT_WORD,           wOS,                                     62)       \
    Field(VT_BYTE,           bControllerOrder,                        64)       \
    Field(VT_BYTE,           bAdditionalInfo,                         65)       \
    Field(VT_DWORD,          dwDataOffset,                            66)       \
    Field(VT_BYTE,           bBackedOutWriteDrives,                   70)       \
    Field(VT_BYTE,           bParityDistributionMode,                 71)       \
    Field(VT_BYTE,           bParityShiftFactor,                      72)       \
    Field(VT_BYTE,           bBIOSDisableFlag,                        73)       \
    Field(VT_DWORD,          dwBlocksOnVolume,                        74)       \
    Field(VT_DWORD,          dwBlocksPerDrive,                        78)       \
    Field(VT_BYTE,           bConfigModMajorVer,                      82)       \
    Field(VT_BYTE,           bConfigModMinorVer,                      83)       \
    Field(VT_BYTE,           bGUIMajorVer,                            84)       \
    Field(VT_BYTE,           bGUIMinorVer,                            85)       \
    Field(VT_BYTE,           bGUIOptions,                             86)       \
    Field(VT_BYTE,           bLogicalDriveProperty,                   87)       \
    Field(VT_BYTE,           bLogicalDriveAlignment,                  88)       \
    Field(VT_DWORD,          dwBackupTimestamp,                       89)       \
    Array(VT_BYTE,           bScratchPad,                             93, 5)    \
    Array(VT_BYTE,           pbBigDriveAssignmentMap,                 98, 16)   \
    Array(VT_BYTE,           pbBigSpareAssignmentMap,                 114, 16)  \
    Field(VT_BYTE,           bSnapshotSourceVolume,                   130)      \
    Field(VT_BYTE,           bDriveTypeMixFlag,                       131)      \
    Array(VT_RESERVED,       reserved2,                               132, 96)  \
    Field(VT_BYTE,           bSnapshotResourceVolumeFlag,             228)      \
    Field(VT_BYTE,           bSnapshotRISCounter,                     229)      \
    Field(VT_WORD,           wExtendedSnapshotSourceVolume,           230)      \
    Field(VT_WORD,           wOtherVolumeDriveNumber,                 232)      \
    Field(VT_QWORD,          qwExtendedOffsetToData,                  234)      \
    Field(VT_QWORD,          qwExtendedBlocksPerDrive,                242)      \
    Field(VT_WORD,           wOffsetToExtendedDriveAssignmentMap,     250)      \
    Field(VT_WORD,           wOffsetToExtendedSpareAssignmentMap,     252)      \
    Field(VT_WORD,           wOffsetToExtendedPhysicalDriveOrderList, 254)      \
    Field(VT_DWORD,          dwTotalStructureLength,                  256)      \
    Field(VT_WORD,           wMaximumPhysicalDevicesSupported,        260)      \
    Field(VT_WORD,           wMaximumPhysicalDrivesPerLogicalUnit,    262)      \
    Field(VT_DWORD,          dwFixedStructureLength,                  264)      \
    Field(VT_BYTE,           bLUCacheBits,                            268)      \
    Field(VT_BYTE,           bLUCacheState,                           269)      \
    Field(VT_BYTE,           bLUCacheNumberOfPrimaryUnits,            270)      \
    Field(VT_WORD,           wLUCacheOtherUnitNumber,                 271)      \
    Field(VT_BYTE,           bLUCacheCachingAlgorithm,                273)      \
    Field(VT_BYTE,           bLUCacheWritePolicy,                     274)      \
    Field(VT_DWORD,          dwCacheLineSizeBlocks,                   275)      \
    Field(VT_BYTE,           bLUMaxWriteCmds,                         279)      \
    Field(VT_BYTE,           bLUMaxReadCmds,                          280)      \
    Array(VT_RESERVED,       reserved3,                               281, 7)   \
    Array(VT_BYTE,           bLUCacheAlgorithmDetails,                288, 12)  \
    Array(VT_RESERVED,       reserved5,                               300, 212)
PAYLOAD_STRUCTURE(LOGICAL_DRIVE_CONFIG, 512)

// Logical-drive identification: block size and count, drive parameter table, fault-tolerance
// mode, BIOS disable flag, volume identifier and label, 64-bit block count, page 83
// identifier.
#define IDENTIFY_LOGICAL_DRIVE_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,           wBlockSize,                0)        \
    Field(VT_DWORD,          dwBlocksOnVolume,          2)        \
    Field(DRIVE_PARAM_TABLE, logicalDriveParamTable,    6)        \
    Field(VT_BYTE,           bFaultToleranceMode,       22)       \
    Field(VT_RESERVED,       reserved3,                 23)       \
    Field(VT_BYTE,           bBIOSDisableFlag,          24)       \
    Field(VT_RESERVED,       reserved2,                 25)       \
    Field(VT_DWORD,          dwVolumeIdentifier,        26)       \
    Array(char,              sVolumeLabel,              30, 64)   \
    Field(VT_QWORD,          qwBigBlocksInLogicalDrive, 94)       \
    Array(VT_BYTE,           bPage83Identifier,         102, 16)  \
    Array(VT_RESERVED,       reserved1,                 118, 394)
PAYLOAD_STRUCTURE(IDENTIFY_LOGICAL_DRIVE, 512)

// Logical-drive status: unit status, drive failure map, read and write error counts, drive
// error data, rebuild progress and drive, remap counts, replacement and spare maps, cache and
// expand failure, unit flags, 128-bit maps, LBA zone maps, replica state, offsets of extended
// parts, encryption and cabling flags.
#define LOGICAL_DRIVE_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_BYTE,     bUnitStatus,                              0)         \
    Field(VT_DWORD,    dwDriveFailureMap,                        1)         \
    Array(VT_WORD,     wReadErrorCount,                          5, 32)     \
    Array(VT_WORD,     wWriteErrorCount,                         69, 32)    \
    Array(VT_BYTE,     bDriveErrorData,                          133, 256)  \
    Array(VT_BYTE,     bDRQTimeOutCount,                         389, 32)   \
    Field(VT_DWORD,    dwBlocksLeftToRecover,                    421)       \
    Field(VT_BYTE,     bDriveRebuilding,                         425)       \
    Array(VT_WORD,     wRemapCount,                              426, 32)   \
    Field(VT_DWORD,    dwReplacementDriveMap,                    490)       \
    Field(VT_DWORD,    dwActiveSpareMap,                         494)       \
    Field(VT_BYTE,     bSpareStatus,                             498)       \
    Array(VT_BYTE,     bSpareToReplaceMap,                       499, 32)   \
    Field(VT_DWORD,    dwReplacedMarkedOKMap,                    531)       \
    Field(VT_BYTE,     bMediaExchanged,                          535)       \
    Field(VT_BYTE,     bCacheFailure,                            536)       \
    Field(VT_BYTE,     bExpandFailure,                           537)       \
    Field(VT_BYTE,     bUnitFlags,                               538)       \
    Array(VT_BYTE,     pbBigDriveFailureMap,                     539, 16)   \
    Array(VT_WORD,     pwBigRemapCount,                          555, 128)  \
    Array(VT_BYTE,     pbBigReplacementDriveMap,                 811, 16)   \
    Array(VT_BYTE,     pbBigActiveSpareMap,                      827, 16)   \
    Array(VT_BYTE,     pbBigSpareToReplaceMap,                   843, 128)  \
    Array(VT_BYTE,     pbBigReplacedMarkedOKMap,                 971, 16)   \
    Field(VT_BYTE,     bBigDriveRebuilding,                      987)       \
    Field(VT_QWORD,    qwBigBlocksLeftToRecover,                 988)       \
    Field(VT_WORD,     wNeverAccessedLBAZonesMap,                996)       \
    Field(VT_WORD,     wUnwrittenLBAZonesMap,                    998)       \
    Field(VT_BYTE,     bSourceResourceVolumeFlag,                1000)      \
    Field(VT_BYTE,     bReplicaState,                            1001)      \
    Field(VT_WORD,     wExtendedDriveRebuilding,                 1002)      \
    Field(VT_WORD,     wOffsetToExtendedDriveFailureMap,         1004)      \
    Field(VT_WORD,     wOffsetToExtendedReplacementDriveMap,     1006)      \
    Field(VT_WORD,     wOffsetToExtendedActiveSpareMap,          1008)      \
    Field(VT_WORD,     wOffsetToExtendedReplacedMarkedOKMap,     1010)      \
    Field(VT_WORD,     wOffsetToExtendedSpareToReplaceMap,       1012)      \
    Field(VT_WORD,     wOffsetToExtendedRemapCount,              1014)      \
    Field(VT_WORD,     wOffsetToDriveRebuildPercentage,          1016)      \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported,         1018)      \
    Field(VT_DWORD,    dwTotalStructureLength,                   1020)      \
    Field(VT_WORD,     wOffsetToExtendedRedundantPathFailureMap, 1024)      \
    Field(VT_BYTE,     bEncryptionFlags,                         1026)      \
    Field(VT_BYTE,     bRedundantCablingFlags,                   1027)      \
    Array(VT_BYTE,     pbBigRedundantPathFailureMap,             1028, 16)  \
    Field(VT_DWORD,    dwFixedStructureLength,                   1044)      \
    Array(VT_RESERVED, reserved1,                                1048, 488)
PAYLOAD_STRUCTURE(LOGICAL_DRIVE_STATUS, 1536)

// Input and output profile of one volume: date and 24 counters each of read and write
// requests, blocks read and written, cache hits, flush requests and posted writes that
// bypassed the cache.
#define VOLUME_PROFILE_DATA_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwDate,              0)         \
    Array(VT_QWORD,    qwReadRequest,       4, 24)     \
    Array(VT_QWORD,    qwWriteRequest,      196, 24)   \
    Array(VT_QWORD,    qwBlocksRead,        388, 24)   \
    Array(VT_QWORD,    qwBlocksWritten,     580, 24)   \
    Array(VT_QWORD,    qwCacheHits,         772, 24)   \
    Array(VT_QWORD,    qwFlushRequest,      964, 24)   \
    Array(VT_QWORD,    qwPostedWriteByPass, 1156, 24)  \
    Array(VT_RESERVED, reserved,            1348, 392)
PAYLOAD_STRUCTURE(VOLUME_PROFILE_DATA, 1740)

// Fourteen volume profiles with the start date and time.
#define VOLUME_PROFILE_DATA_TOTAL_LAYOUT(Field, Array, Gap) \
    Array(VOLUME_PROFILE_DATA, volumeProfileData, 0, 14) \
    Field(VT_DWORD,            dwStartDate,       24360) \
    Field(VT_DWORD,            dwStartTime,       24364)
PAYLOAD_STRUCTURE(VOLUME_PROFILE_DATA_TOTAL, 24368)
