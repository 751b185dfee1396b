#include "commands/PayloadConverters.h"

#include "commands/PayloadByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace PayloadConverters {

namespace {

constexpr std::array SERVER_NAME{Field{16, 0}};
constexpr std::array SURFACE_DELAY{Field{16, 0}};
constexpr std::array MNP_DELAY{Field{16, 0}};
constexpr std::array SURFACE_STATUS{Field{16, 0}, Field{16, 100}};
constexpr std::array MNP_STATUS{Field{16, 0, 3}};
constexpr std::array MNP_PARAMETER_CONTROL{Field{16, 0, 43}};
constexpr std::array SENSE_BUS_PARAMETERS{Field{16, 128}};
constexpr std::array FLUSH_DISABLE_CACHE{Field{16, 0}};
constexpr std::array FAIL_PHYSICAL_DRIVE_OPERATION{Field{16, 0}};
constexpr std::array REDUNDANT_CONTROLLER_PARAMETERS{Field{32, 4}, Field{16, 10}, Field{32, 12}, Field{32, 116}};
constexpr std::array SENSE_EXPANSION_ABILITY{Field{32, 0, 2}};
constexpr std::array CONTROLLER_PARAMETERS{Field{16, 3}, Field{16, 6}, Field{16, 8}, Field{32, 116}, Field{32, 132}};
constexpr std::array CACHE_CONFIG_STATUS{Field{32, 0}, Field{16, 4, 2},  Field{32, 32},  Field{16, 36, 6},
                                         Field{16, 208}, Field{32, 211}, Field{16, 218}, Field{16, 222}};
constexpr std::array PASS_THROUGH_SPECIAL_INQUIRY{Field{32, 0}, Field{32, 8}, Field{32, 274}, Field{32, 540}};
constexpr std::array MAINTENANCE_OPERATION{Field{32, 0, 2}};
constexpr std::array LOCK_MANAGEMENT_BUFFER{Field{32, 0}};

// The drive error logs: a header, entries of 20 bytes from offset 8, and a trailing word.
constexpr std::uint32_t ERROR_LOG_ENTRY_START = 8;
constexpr std::uint32_t ERROR_LOG_ENTRY_SIZE = 20;
constexpr std::uint32_t SERIAL_ERROR_LOG_ENTRIES = 64;
constexpr std::uint32_t PARALLEL_ERROR_LOG_ENTRIES = 20;

constexpr std::array<Field, 6> errorLogFields(std::uint32_t entries)
{
    return {Field{16, 1},
            Field{32, 4},
            Field{32, ERROR_LOG_ENTRY_START + 8, entries, ERROR_LOG_ENTRY_SIZE},
            Field{32, ERROR_LOG_ENTRY_START + 12, entries, ERROR_LOG_ENTRY_SIZE},
            Field{16, ERROR_LOG_ENTRY_START + 16, entries, ERROR_LOG_ENTRY_SIZE},
            Field{32, ERROR_LOG_ENTRY_START + entries * ERROR_LOG_ENTRY_SIZE}};
}
constexpr auto SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG = errorLogFields(SERIAL_ERROR_LOG_ENTRIES);
constexpr auto PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG = errorLogFields(PARALLEL_ERROR_LOG_ENTRIES);

constexpr std::array IDENTIFY_CONTROLLER{Field{32, 1},   Field{32, 18},  Field{32, 22},  Field{32, 26},  Field{32, 31},
                                         Field{32, 45},  Field{32, 49},  Field{16, 102}, Field{16, 143}, Field{16, 158},
                                         Field{16, 272}, Field{16, 274}, Field{16, 280}};
constexpr std::array LOGICAL_DRIVE_STATUS{Field{32, 1},   Field{32, 421}, Field{32, 490}, Field{32, 494},
                                          Field{32, 531}, Field{64, 988}, Field{16, 996}, Field{16, 998}};
constexpr std::array IDENTIFY_LOGICAL_DRIVE{Field{16, 0},  Field{32, 2},  Field{16, 6},  Field{16, 11},
                                            Field{16, 15}, Field{16, 18}, Field{32, 26}, Field{64, 94}};
constexpr std::array LOGICAL_DRIVE_CONFIG{
    Field{32, 0},  Field{16, 4},  Field{16, 8},  Field{16, 10}, Field{16, 12}, Field{16, 14},  Field{64, 16},
    Field{16, 24}, Field{16, 30}, Field{16, 35}, Field{16, 39}, Field{16, 42}, Field{32, 46},  Field{16, 50},
    Field{32, 52}, Field{16, 62}, Field{32, 66}, Field{32, 74}, Field{32, 78}, Field{64, 234}, Field{64, 242}};
constexpr std::array MNP_STATISTICS{
    Field{32, 68},     Field{64, 72},  Field{32, 80},  Field{32, 84},     Field{64, 88},     Field{64, 96},
    Field{32, 104},    Field{32, 108}, Field{64, 112}, Field{64, 120},    Field{32, 128},    Field{16, 132, 5},
    Field{32, 142},    Field{32, 146}, Field{16, 150, 8}, Field{32, 166, 5}, Field{16, 186, 2}, Field{16, 198, 5},
    Field{32, 208}};
constexpr std::array PHYSICAL_DRIVE_STATUS{Field{16, 2},    Field{32, 4},    Field{32, 8},     Field{32, 108},
                                           Field{32, 116},  Field{64, 122},  Field{64, 130},   Field{32, 138},
                                           Field{16, 194},  Field{16, 1796}, Field{16, 1858},  Field{16, 1860}};

bool fits(std::uint64_t offset, std::uint32_t bytes, std::uint32_t size)
{
    return offset + bytes <= size;
}

void reverseBytes(std::uint8_t* field, std::uint32_t bytes)
{
    std::reverse(field, field + bytes);
}

} // namespace

const FieldList SERVER_NAME_FIELDS{SERVER_NAME};
const FieldList SURFACE_DELAY_FIELDS{SURFACE_DELAY};
const FieldList MNP_DELAY_FIELDS{MNP_DELAY};
const FieldList SURFACE_STATUS_FIELDS{SURFACE_STATUS};
const FieldList MNP_STATUS_FIELDS{MNP_STATUS};
const FieldList MNP_PARAMETER_CONTROL_FIELDS{MNP_PARAMETER_CONTROL};
const FieldList SENSE_BUS_PARAMETERS_FIELDS{SENSE_BUS_PARAMETERS};
const FieldList FLUSH_DISABLE_CACHE_FIELDS{FLUSH_DISABLE_CACHE};
const FieldList FAIL_PHYSICAL_DRIVE_OPERATION_FIELDS{FAIL_PHYSICAL_DRIVE_OPERATION};
const FieldList REDUNDANT_CONTROLLER_PARAMETERS_FIELDS{REDUNDANT_CONTROLLER_PARAMETERS};
const FieldList SENSE_EXPANSION_ABILITY_FIELDS{SENSE_EXPANSION_ABILITY};
const FieldList CONTROLLER_PARAMETERS_FIELDS{CONTROLLER_PARAMETERS};
const FieldList CACHE_CONFIG_STATUS_FIELDS{CACHE_CONFIG_STATUS};
const FieldList PASS_THROUGH_SPECIAL_INQUIRY_FIELDS{PASS_THROUGH_SPECIAL_INQUIRY};
const FieldList MAINTENANCE_OPERATION_FIELDS{MAINTENANCE_OPERATION};
const FieldList LOCK_MANAGEMENT_BUFFER_FIELDS{LOCK_MANAGEMENT_BUFFER};
const FieldList SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS{SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG};
const FieldList PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS{PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG};
const FieldList IDENTIFY_CONTROLLER_FIELDS{IDENTIFY_CONTROLLER};
const FieldList LOGICAL_DRIVE_STATUS_FIELDS{LOGICAL_DRIVE_STATUS};
const FieldList IDENTIFY_LOGICAL_DRIVE_FIELDS{IDENTIFY_LOGICAL_DRIVE};
const FieldList LOGICAL_DRIVE_CONFIG_FIELDS{LOGICAL_DRIVE_CONFIG};
const FieldList MNP_STATISTICS_FIELDS{MNP_STATISTICS};
const FieldList PHYSICAL_DRIVE_STATUS_FIELDS{PHYSICAL_DRIVE_STATUS};

void byteSwapFields(std::uint8_t* payload, std::uint32_t size, FieldList fields)
{
    for (const Field& field : fields) {
        const std::uint32_t bytes = field.bits / 8u;
        for (std::uint32_t i = 0; i < field.count; ++i) {
            const std::uint64_t offset = field.offset + std::uint64_t{i} * field.step();
            if (fits(offset, bytes, size))
                reverseBytes(payload + offset, bytes);
        }
    }
}

void convertFields(std::uint8_t* payload, std::uint32_t size, FieldList fields)
{
    if (!isLittleEndianHost())
        byteSwapFields(payload, size, fields);
}

namespace {

// Converts and reads the words of a performance-monitoring sample, within its size.
class SampleWords {
public:
    SampleWords(std::uint8_t* payload, std::uint32_t size)
        : m_payload(payload)
        , m_size(size)
    {
    }

    void convert(std::uint8_t bits, std::uint64_t offset, std::uint32_t count = 1)
    {
        const std::uint32_t bytes = bits / 8u;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = offset + std::uint64_t{i} * bytes;
            if (!isLittleEndianHost() && fits(at, bytes, m_size))
                reverseBytes(m_payload + at, bytes);
        }
    }

    std::uint32_t read32(std::uint32_t offset) const
    {
        std::uint32_t value = 0;
        if (fits(offset, sizeof value, m_size))
            std::memcpy(&value, m_payload + offset, sizeof value);
        return value;
    }

    bool holds(std::uint64_t offset) const { return offset < m_size; }

private:
    std::uint8_t* m_payload;
    std::uint32_t m_size;
};

constexpr std::uint32_t PMS_VERSION_OFFSET = 4;
constexpr std::uint32_t PMS_VOLUME_DATA_OFFSET = 80;
constexpr std::uint32_t PMS_PHYSICAL_DATA_OFFSET = 84;

void convertPMSHeader(SampleWords& words, std::uint32_t version, bool headerOffsets, PMSLayout& layout)
{
    if (version > 100) {
        words.convert(32, 28, 2);
        layout.volumeValidLength = 56;
        layout.physicalValidLength = 12;
    }
    if (version > 101)
        words.convert(32, 36, 9);
    if (version > 102)
        words.convert(32, 72);
    if (version > 103)
        layout.physicalValidLength = 20;
    if (version > 104) {
        words.convert(16, 76, 2);
        if (headerOffsets) {
            words.convert(32, PMS_VOLUME_DATA_OFFSET, 2);
            layout.firstVolumeRecord = words.read32(PMS_VOLUME_DATA_OFFSET);
        }
    }
    if (version > 105)
        words.convert(32, 88);
    if (version > 106) {
        layout.volumeValidLength = 64;
        layout.physicalValidLength = 24;
    }
    if (version > 107) {
        layout.volumeStride = 96;
        layout.volumeValidLength = 84;
    }
    if (version > 108)
        layout.physicalValidLength = 28;
    if (version > 109) {
        words.convert(32, 92, 2);
        words.convert(16, 100, 2);
        layout.volumeStride = 320;
        layout.volumeValidLength = 320;
    }
}

// The word groups of a volume record beyond its first 88 bytes, each present when the
// record's valid length exceeds the group's threshold.
struct VolumeWordGroup {
    std::uint32_t threshold;
    std::uint32_t offset;
    std::uint32_t words;
};
constexpr std::array VOLUME_WORD_GROUPS{VolumeWordGroup{96, 96, 12}, VolumeWordGroup{144, 144, 12},
                                        VolumeWordGroup{192, 192, 16}, VolumeWordGroup{256, 256, 16}};
constexpr std::uint32_t VOLUME_LEADING_WORDS_END = 88;
constexpr std::uint32_t PHYSICAL_WORDS_END = 28;

void convertLeadingWords(SampleWords& words, std::uint64_t record, std::uint32_t end, std::uint32_t validLength)
{
    for (std::uint32_t offset = 0; offset < end && offset < validLength; offset += 4)
        words.convert(32, record + offset);
}

void convertVolumeRecord(SampleWords& words, std::uint64_t record, std::uint32_t validLength)
{
    convertLeadingWords(words, record, VOLUME_LEADING_WORDS_END, validLength);
    for (const VolumeWordGroup& group : VOLUME_WORD_GROUPS) {
        if (validLength > group.threshold)
            words.convert(32, record + group.offset, group.words);
    }
}

} // namespace

} // namespace PayloadConverters

using namespace PayloadConverters;

void convertServerName(std::uint8_t* payload, std::uint32_t size, bool) { convertFields(payload, size, SERVER_NAME_FIELDS); }
void convertSurfaceDelay(std::uint8_t* payload, std::uint32_t size, bool) { convertFields(payload, size, SURFACE_DELAY_FIELDS); }
void convertMNPDelay(std::uint8_t* payload, std::uint32_t size, bool) { convertFields(payload, size, MNP_DELAY_FIELDS); }
void convertSurfaceStatus(std::uint8_t* payload, std::uint32_t size, bool) { convertFields(payload, size, SURFACE_STATUS_FIELDS); }
void convertMNPStatus(std::uint8_t* payload, std::uint32_t size, bool) { convertFields(payload, size, MNP_STATUS_FIELDS); }
void convertMNPParameterControl(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, MNP_PARAMETER_CONTROL_FIELDS);
}
void convertSenseBusParameters(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, SENSE_BUS_PARAMETERS_FIELDS);
}
void convertFlushDisableCache(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, FLUSH_DISABLE_CACHE_FIELDS);
}
void convertFailPhysicalDriveOperation(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, FAIL_PHYSICAL_DRIVE_OPERATION_FIELDS);
}
void convertRedundantControllerParameters(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, REDUNDANT_CONTROLLER_PARAMETERS_FIELDS);
}
void convertSenseExpansionAbility(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, SENSE_EXPANSION_ABILITY_FIELDS);
}
void convertControllerParameters(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, CONTROLLER_PARAMETERS_FIELDS);
}
void convertCacheConfigStatus(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, CACHE_CONFIG_STATUS_FIELDS);
}
void convertPassThroughSpecialInquiry(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, PASS_THROUGH_SPECIAL_INQUIRY_FIELDS);
}
void convertMaintenanceOperation(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, MAINTENANCE_OPERATION_FIELDS);
}
void convertLockManagementBuffer(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, LOCK_MANAGEMENT_BUFFER_FIELDS);
}
void convertSerialSCSIPhysicalDriveErrorLog(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS);
}
void convertParallelSCSIPhysicalDriveErrorLog(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS);
}
void convertIdentifyController(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, IDENTIFY_CONTROLLER_FIELDS);
}
void convertLogicalDriveStatus(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, LOGICAL_DRIVE_STATUS_FIELDS);
}
void convertIdentifyLogicalDrive(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, IDENTIFY_LOGICAL_DRIVE_FIELDS);
}
void convertLogicalDriveConfig(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, LOGICAL_DRIVE_CONFIG_FIELDS);
}
void convertMNPStatistics(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, MNP_STATISTICS_FIELDS);
}
void convertSetMNPStatistics(std::uint8_t* payload, std::uint32_t size, bool toController)
{
    convertMNPStatistics(payload, size, toController);
}
void convertIdentifyPhysicalDrive(std::uint8_t* payload, std::uint32_t size, bool)
{
    convertFields(payload, size, PHYSICAL_DRIVE_STATUS_FIELDS);
}
void convertNothing(std::uint8_t*, std::uint32_t, bool) {}

PMSLayout convertPMSData(std::uint8_t* payload, std::uint32_t size, bool headerOffsets,
                         std::uint32_t logicalDriveCount, std::uint32_t physicalDriveCount)
{
    PMSLayout layout;
    SampleWords words(payload, size);
    words.convert(32, 0, 7);
    const std::uint32_t version = words.read32(PMS_VERSION_OFFSET);
    convertPMSHeader(words, version, headerOffsets, layout);

    if (headerOffsets && version > 104)
        layout.firstPhysicalRecord = words.read32(PMS_PHYSICAL_DATA_OFFSET);
    else
        layout.firstPhysicalRecord = logicalDriveCount * layout.volumeStride + layout.firstVolumeRecord;

    for (std::uint32_t i = 0; i < logicalDriveCount; ++i) {
        const std::uint64_t record = layout.firstVolumeRecord + std::uint64_t{i} * layout.volumeStride;
        if (!words.holds(record))
            break;
        convertVolumeRecord(words, record, layout.volumeValidLength);
    }
    for (std::uint32_t i = 0; i < physicalDriveCount; ++i) {
        const std::uint64_t record = layout.firstPhysicalRecord + std::uint64_t{i} * layout.physicalStride;
        if (!words.holds(record))
            break;
        convertLeadingWords(words, record, PHYSICAL_WORDS_END, layout.physicalValidLength);
    }
    return layout;
}
