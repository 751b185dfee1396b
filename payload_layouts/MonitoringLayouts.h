#pragma once

#include "payload_layouts/PayloadLayout.h"

// Payload layouts of drive monitoring and performance, surface analysis, drive maintenance
// and performance-monitoring samples.
// Each list gives, per member in ascending offset: element type, name, offset and, for
// arrays, the element count.

// Drive monitoring-and-performance statistics: serial number, revisions, sector counts, error
// counts by kind, seek, spin, time-out, rebuild and failure counters.
#define SENSE_MNP_STATISTICS_LAYOUT(Field, Array, Gap) \
    Array(char,        bSerialNumber,               0, 20)    \
    Array(char,        bFirmwareRevision,           20, 8)    \
    Array(char,        bProductRevision,            28, 40)   \
    Field(VT_DWORD,    dwReferenceTime,             68)       \
    Field(VT_QWORD,    qwSectorsRead,               72)       \
    Field(VT_DWORD,    dwReadErrorsHard,            80)       \
    Field(VT_DWORD,    dwReadErrorsRetryRecovered,  84)       \
    Field(VT_QWORD,    qwReadErrorsECCCorrected,    88)       \
    Field(VT_QWORD,    qwSectorsWritten,            96)       \
    Field(VT_DWORD,    dwWriteErrorsHard,           104)      \
    Field(VT_DWORD,    dwWriteErrorsRetryRecovered, 108)      \
    Field(VT_QWORD,    qwSeekCount,                 112)      \
    Field(VT_QWORD,    qwSeekErrors,                120)      \
    Field(VT_DWORD,    dwSpinCycles,                128)      \
    Field(VT_WORD,     wSpinUpTime,                 132)      \
    Field(VT_WORD,     wPerformanceTest1,           134)      \
    Field(VT_WORD,     wPerformanceTest2,           136)      \
    Field(VT_WORD,     wPerformanceTest3,           138)      \
    Field(VT_WORD,     wPerformanceTest4,           140)      \
    Field(VT_DWORD,    dwReallocationSectors,       142)      \
    Field(VT_DWORD,    dwReallocatedSectors,        146)      \
    Field(VT_WORD,     wDRQTimeOuts,                150)      \
    Field(VT_WORD,     wOtherTimeOuts,              152)      \
    Field(VT_WORD,     wDriveRebuildCount,          154)      \
    Field(VT_WORD,     wSpinRetries,                156)      \
    Field(VT_WORD,     wRecoversFailedRead,         158)      \
    Field(VT_WORD,     wRecoversFailedWrite,        160)      \
    Field(VT_WORD,     wFormatErrors,               162)      \
    Field(VT_WORD,     wSelfTestFailures,           164)      \
    Field(VT_DWORD,    dwNotReadyFailures,          166)      \
    Field(VT_DWORD,    dwRemapAbortFailures,        170)      \
    Field(VT_DWORD,    dwIRQDeglitchCount,          174)      \
    Field(VT_DWORD,    dwBusFaults,                 178)      \
    Field(VT_DWORD,    dwHotPlugCount,              182)      \
    Field(VT_WORD,     wTrackRewriteErrors,         186)      \
    Field(VT_WORD,     wWriteErrorsAfterRemap,      188)      \
    Array(VT_BYTE,     bBackgroundFirmwareRevision, 190, 8)   \
    Field(VT_WORD,     wMediaFailures,              198)      \
    Field(VT_WORD,     wHardwareErrors,             200)      \
    Field(VT_WORD,     wAbortedCommandFailures,     202)      \
    Field(VT_WORD,     wSpinUpFailures,             204)      \
    Field(VT_WORD,     wBadTargetCount,             206)      \
    Field(VT_DWORD,    dwPredictiveFailureErrors,   208)      \
    Array(VT_RESERVED, reserved,                    212, 300)
PAYLOAD_STRUCTURE(SENSE_MNP_STATISTICS, 512)

// Thresholds for the monitoring-and-performance counters, with a flags word and reference
// time.
#define SENSE_MNP_THRESHOLDS_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wThresholdFlags,              0)       \
    Field(VT_DWORD,    dwReferenceTime,              2)       \
    Field(VT_DWORD,    dwReadErrorsHard,             6)       \
    Field(VT_DWORD,    dwReadErrorsRetryRecovered,   10)      \
    Field(VT_QWORD,    qwReadErrorsECCCorrected,     14)      \
    Field(VT_DWORD,    dwWriteErrorsHard,            22)      \
    Field(VT_DWORD,    dwWriteErrorsRetryRecovered,  26)      \
    Field(VT_QWORD,    qwSeekErrors,                 30)      \
    Field(VT_DWORD,    dwSpinCycles,                 38)      \
    Field(VT_WORD,     wSpinUpTime,                  42)      \
    Field(VT_WORD,     wPerformanceTest1,            44)      \
    Field(VT_WORD,     wPerformanceTest2,            46)      \
    Field(VT_WORD,     wPerformanceTest3,            48)      \
    Field(VT_WORD,     wPerformanceTest4,            50)      \
    Field(VT_DWORD,    dwReallocatedSectors,         52)      \
    Field(VT_WORD,     wDRQTimeouts,                 56)      \
    Field(VT_WORD,     wOtherTimeOuts,               58)      \
    Field(VT_WORD,     wDriveRebuildCount,           60)      \
    Field(VT_WORD,     wSpinRetries,                 62)      \
    Field(VT_WORD,     wRecoversFailedRead,          64)      \
    Field(VT_WORD,     wRecoversFailedWrite,         66)      \
    Field(VT_WORD,     wFormatErrors,                68)      \
    Field(VT_WORD,     wSelfTestFailures,            70)      \
    Field(VT_DWORD,    dwNotReadyFailures,           72)      \
    Field(VT_DWORD,    dwRemapAbortFailures,         76)      \
    Field(VT_DWORD,    dwIRQDeglitchCount,           80)      \
    Field(VT_DWORD,    dwBusFaults,                  84)      \
    Field(VT_DWORD,    dwHotPlugCount,               88)      \
    Field(VT_WORD,     wTrackRewriteErrors,          92)      \
    Field(VT_WORD,     wWriteErrorsAfterRemap,       94)      \
    Field(VT_WORD,     wMediaFailures,               96)      \
    Field(VT_WORD,     wHardwareErrors,              98)      \
    Field(VT_WORD,     wAbortedCommandFailures,      100)     \
    Field(VT_WORD,     wSpinUpFailures,              102)     \
    Field(VT_WORD,     wBadTargetCount,              104)     \
    Field(VT_DWORD,    dwMaxPredictiveFailureErrors, 106)     \
    Array(VT_RESERVED, reserved,                     110, 50)
PAYLOAD_STRUCTURE(SENSE_MNP_THRESHOLDS, 160)

// Threshold-violation flags (256 bytes), with the offset of the extended flags, the device
// limit and structure lengths.
#define SENSE_MNP_VIOLATIONS_LAYOUT(Field, Array, Gap) \
    Array(VT_BYTE,     pbThresholdViolationFlags,                0, 256)   \
    Field(VT_WORD,     wOffsetToExtendedThresholdViolationFlags, 256)      \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported,         258)      \
    Field(VT_DWORD,    dwTotalStructureLength,                   260)      \
    Field(VT_DWORD,    dwFixedStructureLength,                   264)      \
    Array(VT_RESERVED, reserved,                                 268, 244)
PAYLOAD_STRUCTURE(SENSE_MNP_VIOLATIONS, 512)

// One 16-bit control word per monitoring-and-performance counter.
#define MNP_PARAMETER_CONTROL_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wSerialNumber,               0)      \
    Field(VT_WORD,     wFirmwareRevision,           2)      \
    Field(VT_WORD,     wProductRevision,            4)      \
    Field(VT_WORD,     wReferenceTime,              6)      \
    Field(VT_WORD,     wSectorsRead,                8)      \
    Field(VT_WORD,     wReadErrorsHard,             10)     \
    Field(VT_WORD,     wReadErrorsRetryRecovered,   12)     \
    Field(VT_WORD,     wReadErrorsECCCorrected,     14)     \
    Field(VT_WORD,     wSectorsWritten,             16)     \
    Field(VT_WORD,     wWriteErrorsHard,            18)     \
    Field(VT_WORD,     wWriteErrorsRetryRecovered,  20)     \
    Field(VT_WORD,     wSeekCount,                  22)     \
    Field(VT_WORD,     wSeekErrors,                 24)     \
    Field(VT_WORD,     wSpinCycles,                 26)     \
    Field(VT_WORD,     wSpinUpTime,                 28)     \
    Field(VT_WORD,     wPerformanceTest1,           30)     \
    Field(VT_WORD,     wPerformanceTest2,           32)     \
    Field(VT_WORD,     wPerformanceTest3,           34)     \
    Field(VT_WORD,     wPerformanceTest4,           36)     \
    Field(VT_WORD,     wReallocationSects,          38)     \
    Field(VT_WORD,     wReallocatedSects,           40)     \
    Field(VT_WORD,     wDRQTimeouts,                42)     \
    Field(VT_WORD,     wOtherTimeouts,              44)     \
    Field(VT_WORD,     wDriveRebuildCount,          46)     \
    Field(VT_WORD,     wSpinRetries,                48)     \
    Field(VT_WORD,     wRecoversFailedRead,         50)     \
    Field(VT_WORD,     wRecoversFailedWrite,        52)     \
    Field(VT_WORD,     wFormatErrors,               54)     \
    Field(VT_WORD,     wSelfTestFailures,           56)     \
    Field(VT_WORD,     wNotReadyFailures,           58)     \
    Field(VT_WORD,     wRemapAbortFailures,         60)     \
    Field(VT_WORD,     wIRQDeglitchCount,           62)     \
    Field(VT_WORD,     wBusFaults,                  64)     \
    Field(VT_WORD,     wHotPlugCount,               66)     \
    Field(VT_WORD,     wTrackRewriteErrors,         68)     \
    Field(VT_WORD,     wWriteErrorsAfterRemap,      70)     \
    Field(VT_WORD,     wBackgroundFirmwareRevision, 72)     \
    Field(VT_WORD,     wMediaFailures,              74)     \
    Field(VT_WORD,     wHardwareErrors,             76)     \
    Field(VT_WORD,     wAbortedCommandFailures,     78)     \
    Field(VT_WORD,     wSpinUpFailures,             80)     \
    Field(VT_WORD,     wBadTargetCount,             82)     \
    Field(VT_WORD,     wPredictiveFailureErrors,    84)     \
    Array(VT_RESERVED, reserved,                    86, 42)
PAYLOAD_STRUCTURE(MNP_PARAMETER_CONTROL, 128)

// The monitoring-and-performance delay setting.
#define MNP_DELAY_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wDelay,   0)      \
    Array(VT_RESERVED, reserved, 2, 510)
PAYLOAD_STRUCTURE(MNP_DELAY, 512)

// Surface analysis settings and history: options, priority, idle delay, scan frequency,
// expected idle start and duration (7 entries each), state, start and end dates and times,
// percentage complete of the current and last run.
#define SURFACE_ANALYSIS_SETTINGS_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwOptions,                  0)      \
    Field(VT_WORD,     wSurfaceAnalysisPriority,   4)      \
    Field(VT_WORD,     wConcurrentIdleDelay,       6)      \
    Field(VT_BYTE,     bNextScanFrequency,         8)      \
    Array(VT_BYTE,     bExpectedIdleTimeStart,     9, 7)   \
    Array(VT_BYTE,     bExpectedIdleTimeDuration,  16, 7)  \
    Field(VT_BYTE,     bCurrentRunState,           23)     \
    Field(VT_WORD,     wCurrentRunStartYear,       24)     \
    Field(VT_BYTE,     bCurrentRunStartMonth,      26)     \
    Field(VT_BYTE,     bCurrentRunStartDay,        27)     \
    Field(VT_DWORD,    dwCurrentRunStartTicks,     28)     \
    Field(VT_BYTE,     bCurrentRunPercentComplete, 32)     \
    Field(VT_BYTE,     bLastRunState,              33)     \
    Field(VT_WORD,     wLastRunStatus,             34)     \
    Field(VT_WORD,     wLastRunStartYear,          36)     \
    Field(VT_BYTE,     bLastRunStartMonth,         38)     \
    Field(VT_BYTE,     bLastRunStartDay,           39)     \
    Field(VT_DWORD,    dwLastRunStartTicks,        40)     \
    Field(VT_WORD,     wLastRunEndYear,            44)     \
    Field(VT_BYTE,     bLastRunEndMonth,           46)     \
    Field(VT_BYTE,     bLastRunEndDay,             47)     \
    Field(VT_DWORD,    dwLastRunEndTicks,          48)     \
    Field(VT_BYTE,     bLastRunPercentComplete,    52)     \
    Array(VT_RESERVED, reserved,                   53, 11)
PAYLOAD_STRUCTURE(SURFACE_ANALYSIS_SETTINGS, 64)

// Surface analysis progress: current drive, heads, cylinders and blocks, inconsistent blocks,
// pass times and counts, controller resets, reassigned blocks, 128-bit forms, current volume,
// initialisation progress, offsets of extended parts, structure lengths.
#define SURFACE_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wCurrentDrive,                                 0)        \
    Array(VT_BYTE,     pbCurrentHead,                                 2, 32)    \
    Array(VT_WORD,     pwCurrentCylinder,                             34, 32)   \
    Field(VT_WORD,     wTimerRemaining,                               98)       \
    Field(VT_WORD,     wSurfaceDelay,                                 100)      \
    Array(VT_DWORD,    pdwCurrentBlock,                               102, 32)  \
    Array(VT_BYTE,     pbSurfaceAnalysisStatus,                       230, 8)   \
    Array(VT_DWORD,    pdwInconsistentBlock,                          238, 8)   \
    Array(VT_DWORD,    pdwSurfaceAnalysisPassTime,                    270, 32)  \
    Array(VT_DWORD,    pdwSurfaceAnalysisPassCount,                   398, 32)  \
    Array(VT_WORD,     pwControllerResets,                            526, 32)  \
    Array(VT_DWORD,    pdwBlocksReassigned,                           590, 32)  \
    Array(VT_DWORD,    pdwBigCurrentBlock,                            718, 128) \
    Array(VT_BYTE,     pbBigSurfaceAnalysisStatus,                    1230, 32) \
    Array(VT_DWORD,    pdwBigInconsistentBlock,                       1262, 32) \
    Field(VT_WORD,     wCurrentVolume,                                1390)     \
    Field(VT_BYTE,     bInitializationPercentageComplete,             1392)     \
    Field(VT_RESERVED, reserved2,                                     1393)     \
    Field(VT_DWORD,    dwOffsetToExtendedSurfaceAnalysisStatus,       1394)     \
    Field(VT_DWORD,    dwOffsetToExtendedSurfaceAnalysisPassTime,     1398)     \
    Field(VT_DWORD,    dwOffsetToExtendedSurfaceAnalysisPassCount,    1402)     \
    Field(VT_DWORD,    dwOffsetToExtendedControllerResets,            1406)     \
    Field(VT_DWORD,    dwOffsetToExtendedBlocksReassigned,            1410)     \
    Field(VT_DWORD,    dwOffsetToExtendedInconsistentBlock,           1414)     \
    Field(VT_DWORD,    dwOffsetToExtendedCurrentBlock,                1418)     \
    Field(VT_DWORD,    dwTotalStructureLength,                        1422)     \
    Field(VT_WORD,     wMaximumLogicalDevicesSupported,               1426)     \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported,              1428)     \
    Field(VT_DWORD,    dwFixedStructureLength,                        1430)     \
    Field(VT_DWORD,    dwOffsetToVolumeParityInconsistenciesRepaired, 1434)     \
    Field(VT_DWORD,    dwOffsetToDriveParityInconsistenciesRepaired,  1438)     \
    Field(VT_DWORD,    dwOffsetToManualSurfaceControl,                1442)     \
    Field(VT_DWORD,    dwOffsetToControllerSurfaceAnalysis,           1446)     \
    Field(VT_DWORD,    dwOffsetToVolumeSurfaceAnalysis,               1450)     \
    Array(VT_RESERVED, reserved1,                                     1454, 82)
PAYLOAD_STRUCTURE(SURFACE_STATUS, 1536)

// Monitoring-and-performance status: current drive, timer remaining, delay.
#define MNP_STATUS_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wCurrentDrive,   0)      \
    Field(VT_WORD,     wTimerRemaining, 2)      \
    Field(VT_WORD,     wMNPDelay,       4)      \
    Array(VT_RESERVED, reserved,        6, 506)
PAYLOAD_STRUCTURE(MNP_STATUS, 512)

// The longest monitor and performance delay a controller takes, in minutes.
inline constexpr unsigned LONGEST_MNP_DELAY_MINUTES = 1440;

// The surface analysis delay setting.
#define SURFACE_DELAY_LAYOUT(Field, Array, Gap) \
    Field(VT_WORD,     wDelay,   0)      \
    Array(VT_RESERVED, reserved, 2, 510)
PAYLOAD_STRUCTURE(SURFACE_DELAY, 512)

// Drive maintenance: duration, elapsed time, maintenance flags (256 bytes), offset of the
// extended flags, device limit, structure lengths.
#define MAINTENANCE_OPERATION_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwDuration,                        0)        \
    Field(VT_DWORD,    dwElapsed,                         4)        \
    Array(VT_BYTE,     pbMaintenanceFlags,                8, 256)   \
    Field(VT_WORD,     wOffsetToExtendedMaintenanceFlags, 264)      \
    Field(VT_WORD,     wMaximumPhysicalDevicesSupported,  266)      \
    Field(VT_DWORD,    dwTotalStructureLength,            268)      \
    Field(VT_DWORD,    dwFixedStructureLength,            272)      \
    Array(VT_RESERVED, reserved,                          276, 236)
PAYLOAD_STRUCTURE(MAINTENANCE_OPERATION, 512)

// Performance monitoring sample header: sample interval, structure version, volume mask, busy
// and active percentages, command-list counts and latency, request and buffer availability,
// locked stripes, DMA queue depth and waiting, structure lengths, drive limits, offsets to the
// volume and physical-drive data, cache availability.
#define PMS_RECORD_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwSampleInterval,                0)         \
    Field(VT_DWORD,    dwStructureVersion,              4)         \
    Field(VT_DWORD,    dwVolumeMask,                    8)         \
    Field(VT_DWORD,    dwPercentBusy,                   12)        \
    Field(VT_DWORD,    dwCommandListCount,              16)        \
    Field(VT_DWORD,    dwAvgCommandListLatency,         20)        \
    Field(VT_DWORD,    dwPercentActive,                 24)        \
    Field(VT_DWORD,    dwLogicalRequestCount,           28)        \
    Field(VT_DWORD,    dwMaxOutstandingCmdLists,        32)        \
    Field(VT_DWORD,    dwAvgFreePhysicalRequests,       36)        \
    Field(VT_DWORD,    dwAvgFreeLogicalRequests,        40)        \
    Field(VT_DWORD,    dwAvgFreeTotalXbufSectors,       44)        \
    Field(VT_DWORD,    dwAvgFreeLargestXbufSectors,     48)        \
    Field(VT_DWORD,    dwAvgFreeProcessorRAM,           52)        \
    Field(VT_DWORD,    dwAvgLockedStripes,              56)        \
    Field(VT_DWORD,    dwAvgLockedStripesWaiting,       60)        \
    Field(VT_DWORD,    dwMaxDMAXferQueueDepth,          64)        \
    Field(VT_DWORD,    dwPercentTimeWaitingForDMA,      68)        \
    Field(VT_DWORD,    dwTotalStructureLength,          72)        \
    Field(VT_WORD,     wMaxLogicalDrivesSupported,      76)        \
    Field(VT_WORD,     wMaxPhysicalDrivesSupported,     78)        \
    Field(VT_DWORD,    dwOffsetToVolumeData,            80)        \
    Field(VT_DWORD,    dwOffsetToPhysicalData,          84)        \
    Field(VT_DWORD,    dwFixedFieldsLength,             88)        \
    Field(VT_DWORD,    dwAvgWriteCacheSectorsAvailable, 92)        \
    Field(VT_DWORD,    dwAvgDirtyCacheLines,            96)        \
    Field(VT_WORD,     wSizeOfStructureVolumeData,      100)       \
    Field(VT_WORD,     wSizeOfStructurePhysicalData,    102)       \
    Array(VT_RESERVED, reserved1,                       104, 5360)
PAYLOAD_STRUCTURE(PMS_RECORD, 5464)

// Performance counters of one volume: logical reads and writes, queue depth, cache hits and
// misses, read-ahead, sectors read and written, unaligned and non-sequential requests,
// latencies, posted and flushed writes, flags, coalesced requests, request counts by size and
// by LBA zone.
#define PMS_VOLUME_DATA_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwLogicalWrites,               0)       \
    Field(VT_DWORD,    dwLogicalReads,                4)       \
    Field(VT_DWORD,    dwAvgQueueDepth,               8)       \
    Field(VT_DWORD,    dwCacheHits,                   12)      \
    Field(VT_DWORD,    dwCacheMisses,                 16)      \
    Field(VT_DWORD,    dwReadAheadSectorCount,        20)      \
    Field(VT_DWORD,    dwSectorsRead,                 24)      \
    Field(VT_DWORD,    dwSectorsWritten,              28)      \
    Field(VT_DWORD,    dwUnalignedReads,              32)      \
    Field(VT_DWORD,    dwUnalignedWrites,             36)      \
    Field(VT_DWORD,    dwNonSeqReads,                 40)      \
    Field(VT_DWORD,    dwNonSeqWrites,                44)      \
    Field(VT_DWORD,    dwAvgReadLatency,              48)      \
    Field(VT_DWORD,    dwAvgWriteLatency,             52)      \
    Field(VT_DWORD,    dwMaxReadRequestLatency,       56)      \
    Field(VT_DWORD,    dwMaxWriteRequestLatency,      60)      \
    Field(VT_DWORD,    dwPostedWrites,                64)      \
    Field(VT_DWORD,    dwFlushWriteRequests,          68)      \
    Field(VT_DWORD,    dwSectorsFlushed,              72)      \
    Field(VT_DWORD,    dwVolumeFlags,                 76)      \
    Field(VT_DWORD,    dwFlushReadRequests,           80)      \
    Field(VT_DWORD,    dwCoalescedRequests,           84)      \
    Array(VT_RESERVED, reserved1,                     88, 8)   \
    Array(VT_DWORD,    dwReadRequestCountsBySize,     96, 12)  \
    Array(VT_DWORD,    dwWriteRequestCountsBySize,    144, 12) \
    Array(VT_DWORD,    dwReadRequestCountsByLBAZone,  192, 16) \
    Array(VT_DWORD,    dwWriteRequestCountsByLBAZone, 256, 16)
PAYLOAD_STRUCTURE(PMS_VOLUME_DATA, 320)

// Performance counters of one physical drive: read and write requests, queue depth, request
// latency, wait between completions, flags.
#define PMS_PHYSICAL_DATA_LAYOUT(Field, Array, Gap) \
    Field(VT_DWORD,    dwReadRequests,                  0)      \
    Field(VT_DWORD,    dwWriteRequests,                 4)      \
    Field(VT_DWORD,    dwMaxQueueDepth,                 8)      \
    Field(VT_DWORD,    dwAvgRequestLatency,             12)     \
    Field(VT_DWORD,    dwMaxRequestLatency,             16)     \
    Field(VT_DWORD,    dwMaxWaitTimeBetweenCompletions, 20)     \
    Field(VT_DWORD,    dwPhysicalFlags,                 24)     \
    Array(VT_RESERVED, reserved1,                       28, 24)
PAYLOAD_STRUCTURE(PMS_PHYSICAL_DATA, 52)
