#pragma once

#include <cstdint>
#include <span>

// The multi-byte fields of each controller payload that are converted between controller
// (little-endian) and host order. On a little-endian host every converter leaves the payload
// exactly as it is. Fields that lie beyond the payload's size are left alone.
namespace PayloadConverters {

// One field, or `count` fields of the same width `stride` bytes apart.
struct Field {
    std::uint8_t bits;
    std::uint32_t offset;
    std::uint32_t count = 1;
    std::uint32_t stride = 0; // 0: the fields follow each other

    std::uint32_t step() const { return stride != 0 ? stride : bits / 8u; }
};

using FieldList = std::span<const Field>;

// Reverses the bytes of every listed field that lies wholly inside the payload.
void byteSwapFields(std::uint8_t* payload, std::uint32_t size, FieldList fields);
// Puts the listed fields into the other byte order when the host is not little-endian.
void convertFields(std::uint8_t* payload, std::uint32_t size, FieldList fields);

extern const FieldList SERVER_NAME_FIELDS;
extern const FieldList SURFACE_DELAY_FIELDS;
extern const FieldList MNP_DELAY_FIELDS;
extern const FieldList SURFACE_STATUS_FIELDS;
extern const FieldList MNP_STATUS_FIELDS;
extern const FieldList MNP_PARAMETER_CONTROL_FIELDS;
extern const FieldList SENSE_BUS_PARAMETERS_FIELDS;
extern const FieldList FLUSH_DISABLE_CACHE_FIELDS;
extern const FieldList FAIL_PHYSICAL_DRIVE_OPERATION_FIELDS;
extern const FieldList REDUNDANT_CONTROLLER_PARAMETERS_FIELDS;
extern const FieldList SENSE_EXPANSION_ABILITY_FIELDS;
extern const FieldList CONTROLLER_PARAMETERS_FIELDS;
extern const FieldList CACHE_CONFIG_STATUS_FIELDS;
extern const FieldList PASS_THROUGH_SPECIAL_INQUIRY_FIELDS;
extern const FieldList MAINTENANCE_OPERATION_FIELDS;
extern const FieldList LOCK_MANAGEMENT_BUFFER_FIELDS;
extern const FieldList SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS;
extern const FieldList PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS;
extern const FieldList IDENTIFY_CONTROLLER_FIELDS;
extern const FieldList LOGICAL_DRIVE_STATUS_FIELDS;
extern const FieldList IDENTIFY_LOGICAL_DRIVE_FIELDS;
extern const FieldList LOGICAL_DRIVE_CONFIG_FIELDS;
extern const FieldList MNP_STATISTICS_FIELDS;
extern const FieldList PHYSICAL_DRIVE_STATUS_FIELDS;

// Where the records of a performance-monitoring sample lie, as its converter finds them.
struct PMSLayout {
    std::uint32_t volumeStride = 64;
    std::uint32_t physicalStride = 52;
    std::uint32_t volumeValidLength = 32;
    std::uint32_t physicalValidLength = 0;
    std::uint32_t firstVolumeRecord = 88;
    std::uint32_t firstPhysicalRecord = 0;
};

} // namespace PayloadConverters

// The converters; `toController` is true before a set command is sent, false after a sense
// command was answered. Both directions convert the same fields.
void convertServerName(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSurfaceDelay(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertMNPDelay(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSurfaceStatus(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertMNPStatus(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertMNPParameterControl(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSenseBusParameters(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertFlushDisableCache(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertFailPhysicalDriveOperation(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertRedundantControllerParameters(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSenseExpansionAbility(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertControllerParameters(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertCacheConfigStatus(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertPassThroughSpecialInquiry(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertMaintenanceOperation(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertLockManagementBuffer(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSerialSCSIPhysicalDriveErrorLog(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertParallelSCSIPhysicalDriveErrorLog(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertIdentifyController(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertLogicalDriveStatus(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertIdentifyLogicalDrive(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertLogicalDriveConfig(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertMNPStatistics(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertSetMNPStatistics(std::uint8_t* payload, std::uint32_t size, bool toController);
void convertIdentifyPhysicalDrive(std::uint8_t* payload, std::uint32_t size, bool toController);
// The converter of the traits whose payloads are never converted.
void convertNothing(std::uint8_t* payload, std::uint32_t size, bool toController);

// Converts a performance-monitoring sample to host order and reports where its volume and
// physical records lie. Records and fields beyond the payload's size are left alone.
PayloadConverters::PMSLayout convertPMSData(std::uint8_t* payload, std::uint32_t size, bool headerOffsets,
                                            std::uint32_t logicalDriveCount, std::uint32_t physicalDriveCount);
