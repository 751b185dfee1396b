#pragma once

#include "commands/PayloadConverters.h"

#include <cstdint>

// The controller command vocabulary: one trait per command of the legacy command set, naming
// its opcode, its default transfer size in bytes, the offset of the reply's 32-bit
// dwTotalStructureLength (the reply's real size) where the command has one, and the payload
// converter. Traits that share an opcode differ in direction, addressing or payload.

using PayloadConverter = void (*)(std::uint8_t* payload, std::uint32_t size, bool toController);

inline constexpr std::uint32_t NO_SIZE_FIELD = 0xFFFFFFFF;

template <std::uint8_t Opcode, std::uint32_t DefaultSize, std::uint32_t SizeField, PayloadConverter Converter>
struct TolkTrait {
    static constexpr std::uint8_t OPCODE = Opcode;
    static constexpr std::uint32_t DEFAULT_SIZE = DefaultSize;
    static constexpr std::uint32_t SIZE_FIELD = SizeField;
    static constexpr bool HAS_SIZE_FIELD = SizeField != NO_SIZE_FIELD;

    static void convertPayload(std::uint8_t* payload, std::uint32_t size, bool toController)
    {
        Converter(payload, size, toController);
    }
};

// Controller information and parameters.
struct IdentifyControllerTrait : TolkTrait<0x11, 512, 196, convertIdentifyController> {};
struct SenseControllerParametersTrait : TolkTrait<0x64, 512, NO_SIZE_FIELD, convertControllerParameters> {};
struct SetControllerParametersTrait : TolkTrait<0x63, 512, NO_SIZE_FIELD, convertControllerParameters> {};
struct SenseBusParametersTrait : TolkTrait<0x65, 1024, 412, convertSenseBusParameters> {};
struct SenseSubsystemInformationTrait : TolkTrait<0x66, 1600, 704, convertNothing> {};
struct SenseExternalBoxParametersTrait : TolkTrait<0x67, 512, NO_SIZE_FIELD, convertNothing> {};
struct SenseRedundantParameterTrait : TolkTrait<0x82, 512, 140, convertRedundantControllerParameters> {};
struct SetRedundantParameterTrait : TolkTrait<0x81, 512, 140, convertRedundantControllerParameters> {};

// Cache.
struct SenseControllerCacheConfigStatusTrait : TolkTrait<0xC1, 512, 16, convertCacheConfigStatus> {};
struct SetControllerCacheConfigStatusTrait : TolkTrait<0xC0, 512, 16, convertCacheConfigStatus> {};
struct SenseSSDCacheLUNTrait : TolkTrait<0xC1, 512, NO_SIZE_FIELD, convertNothing> {};
struct SetSSDCacheLUNTrait : TolkTrait<0xC0, 512, NO_SIZE_FIELD, convertNothing> {};
struct FlushDisableCacheTrait : TolkTrait<0xC2, 512, NO_SIZE_FIELD, convertFlushDisableCache> {};

// Maintenance, surface analysis and monitoring.
struct SenseMaintenanceTrait : TolkTrait<0x17, 512, 268, convertMaintenanceOperation> {};
struct SetMaintenanceTrait : TolkTrait<0x16, 512, 268, convertMaintenanceOperation> {};
struct SenseSurfaceStatusTrait : TolkTrait<0x70, 1536, 1422, convertSurfaceStatus> {};
struct SetSurfaceStatusTrait : TolkTrait<0x60, 1536, 1422, convertSurfaceStatus> {};
struct SetSurfaceAnalysisDelayTrait : TolkTrait<0x60, 512, NO_SIZE_FIELD, convertSurfaceDelay> {};
struct SetMNPDelayTrait : TolkTrait<0x62, 512, NO_SIZE_FIELD, convertMNPDelay> {};
struct SenseMNPStatusTrait : TolkTrait<0x72, 512, NO_SIZE_FIELD, convertMNPStatus> {};
struct SenseMNPViolationsTrait : TolkTrait<0xA3, 512, 260, convertNothing> {};
struct SenseMNPStatisticsTrait : TolkTrait<0xA0, 512, NO_SIZE_FIELD, convertMNPStatistics> {};
struct SetMNPStatisticsTrait : TolkTrait<0xF3, 512, NO_SIZE_FIELD, convertSetMNPStatistics> {};
struct ResetMNPStatisticsTrait : TolkTrait<0xA0, 512, NO_SIZE_FIELD, convertNothing> {};
struct MNPParameterControlTrait : TolkTrait<0xA4, 128, NO_SIZE_FIELD, convertMNPParameterControl> {};
struct StartControllerPerformanceMonitoringTrait : TolkTrait<0xA7, 512, NO_SIZE_FIELD, convertNothing> {};
struct StopControllerPerformanceMonitoringTrait : TolkTrait<0xA9, 512, NO_SIZE_FIELD, convertNothing> {};
// Its converter walks a variable layout and runs in SamplePMSData only.
struct SamplePMSDataTrait : TolkTrait<0xA8, 5464, 72, convertNothing> {};

// Physical drives.
struct IdentifyPhysicalDriveTrait : TolkTrait<0x15, 2048, NO_SIZE_FIELD, convertIdentifyPhysicalDrive> {};
struct GetSerialSCSIPhysicalDriveErrorLogTrait
    : TolkTrait<0xA6, 1536, NO_SIZE_FIELD, convertSerialSCSIPhysicalDriveErrorLog> {};
struct GetParallelSCSIPhysicalDriveErrorLogTrait
    : TolkTrait<0xA6, 512, NO_SIZE_FIELD, convertParallelSCSIPhysicalDriveErrorLog> {};
struct PassThroughSpecialInquiryTrait : TolkTrait<0x92, 802, NO_SIZE_FIELD, convertPassThroughSpecialInquiry> {};
struct FailPhysicalDriveTrait : TolkTrait<0xF1, 512, NO_SIZE_FIELD, convertFailPhysicalDriveOperation> {};
struct SenseDriveEraseProgressTrait : TolkTrait<0xE5, 512, 12, convertNothing> {};
struct EraseDriveTrait : TolkTrait<0xE4, 512, 12, convertNothing> {};

// Arrays, controller-wide settings and control.
struct SenseExpansionAbilityTrait : TolkTrait<0x59, 512, 44, convertSenseExpansionAbility> {};
struct ReorderLogicalDriveTrait : TolkTrait<0x56, 512, 36, convertNothing> {};
struct LockManagementTrait : TolkTrait<0xD4, 4, NO_SIZE_FIELD, convertLockManagementBuffer> {};
struct ReadServerNameTrait : TolkTrait<0xD7, 2048, NO_SIZE_FIELD, convertServerName> {};
struct WriteServerNameTrait : TolkTrait<0xD6, 2048, NO_SIZE_FIELD, convertServerName> {};
struct DisableOtherControllerTrait : TolkTrait<0x89, 512, NO_SIZE_FIELD, convertNothing> {};
struct PauseBackgroundActivityTrait : TolkTrait<0x98, 512, NO_SIZE_FIELD, convertNothing> {};
struct ResumeBackgroundActivityTrait : TolkTrait<0x99, 512, NO_SIZE_FIELD, convertNothing> {};

// Controller NVRAM, one layout per controller family.
struct QuorvelLocalNVRAMTrait : TolkTrait<0x43, 1024, NO_SIZE_FIELD, convertNothing> {};
struct ZemtLocalNVRAMTrait : TolkTrait<0x43, 1024, NO_SIZE_FIELD, convertNothing> {};
struct DraxenLocalNVRAMTrait : TolkTrait<0x43, 1024, NO_SIZE_FIELD, convertNothing> {};
struct PlovrinLocalNVRAMTrait : TolkTrait<0x43, 8192, NO_SIZE_FIELD, convertNothing> {};

// Logical drives.
struct IdentifyLogicalDriveTrait : TolkTrait<0x10, 512, NO_SIZE_FIELD, convertIdentifyLogicalDrive> {};
struct SenseLogicalDriveStatusTrait : TolkTrait<0x12, 1536, 1020, convertLogicalDriveStatus> {};
struct SenseLogicalDriveConfigurationTrait : TolkTrait<0x50, 512, 256, convertLogicalDriveConfig> {};
struct SetLogicalDriveConfigurationTrait : TolkTrait<0x51, 512, 256, convertLogicalDriveConfig> {};
struct ChangeLogicalDriveConfigurationTrait : TolkTrait<0x54, 512, 256, convertLogicalDriveConfig> {};
struct SenseOriginalLogicalDriveConfigurationTrait : TolkTrait<0x55, 512, 256, convertLogicalDriveConfig> {};
struct JoinSplitLogicalDriveTrait : TolkTrait<0x5E, 512, 256, convertLogicalDriveConfig> {};
struct LabelLogicalDriveTrait : TolkTrait<0x57, 512, NO_SIZE_FIELD, convertNothing> {};
struct MirrorDrivePairInfoTrait : TolkTrait<0x5D, 1024, 516, convertNothing> {};
struct BypassVolumeStateTrait : TolkTrait<0x52, 512, NO_SIZE_FIELD, convertNothing> {};
struct AcceptMediaExchangeTrait : TolkTrait<0xE0, 512, NO_SIZE_FIELD, convertNothing> {};
struct ReadVolumeProfileDataTrait : TolkTrait<0xAD, 24368, NO_SIZE_FIELD, convertNothing> {};
struct ReadLogicalDriveTrait : TolkTrait<0x20, 512, NO_SIZE_FIELD, convertNothing> {};
struct WriteLogicalDriveTrait : TolkTrait<0x30, 512, NO_SIZE_FIELD, convertNothing> {};
