#include "operations/control/ReadPMSData.h"

#include "commands/TolkNamedCommands.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/PerformanceMonitoringAvailability.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/OperationFramework.h"

#include <cstring>
#include <set>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::ArrayController;
namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace StorageMod = Interface::StorageMod;

using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using Diagnostics::appendRecord;
using Diagnostics::makeDeviceAssociation;
using Diagnostics::makeLogicalDriveAssociation;
using Diagnostics::makePhysicalDriveAssociation;
using Diagnostics::makeRecord;

// Sample flags: every sample carries these two; the reset and raw bits are added on request.
constexpr std::uint32_t BASE_SAMPLE_FLAGS = 0x0C00;
constexpr std::uint32_t RESET_COUNTERS_FLAG = 0x0100;
constexpr std::uint32_t RAW_COUNTERS_FLAG = 0x0200;

// A counter of a sample record: its key and its offset in the record.
struct Counter {
    const char* key;
    std::uint32_t offset;
};

// The controller's counters, at fixed header offsets whatever the structure version.
constexpr Counter CONTROLLER_COUNTERS[] = {
    {"ATTR_NAME_SAMPLE_INTERVAL", 0},
    {"ATTR_NAME_STRUCTURE_VERSION", 4},
    {"ATTR_NAME_VOLUME_MASK", 8},
    {"ATTR_NAME_PERCENT_BUSY", 12},
    {"ATTR_NAME_COMMAND_LIST_COUNT", 16},
    {"ATTR_NAME_COMMAND_LIST_LATENCY", 20},
    {"ATTR_NAME_PERCENT_ACTIVE", 24},
    {"ATTR_NAME_LOGICAL_REQUEST_COUNT", 28},
    {"ATTR_NAME_MAX_OUTSTANDING_CMD_LISTS", 32},
    {"ATTR_NAME_AVG_FREE_PHYSICAL_REQUESTS", 36},
    {"ATTR_NAME_AVG_FREE_LOGICAL_REQUESTS", 40},
    {"ATTR_NAME_AVG_FREE_TOTAL_XBUF_SECTORS", 44},
    {"ATTR_NAME_AVG_FREE_LARGEST_XBUF_SECTORS", 48},
    {"ATTR_NAME_AVG_FREE_PROCESSOR_RAM", 52},
    {"ATTR_NAME_AVG_LOCKED_STRIPES", 56},
    {"ATTR_NAME_AVG_LOCKED_STRIPES_WAITING", 60},
    {"ATTR_NAME_MAX_DMA_XFER_QUEUE_DEPTH", 64},
    {"ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA", 68},
    {"ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE", 92},
    {"ATTR_NAME_AVG_DIRTY_CACHE_LINES", 96},
};

constexpr Counter LOGICAL_DRIVE_COUNTERS[] = {
    {"ATTR_NAME_LOGICAL_WRITES", 0},
    {"ATTR_NAME_LOGICAL_READS", 4},
    {"ATTR_NAME_AVG_QUEUE_DEPTH", 8},
    {"ATTR_NAME_CACHE_HITS", 12},
    {"ATTR_NAME_CACHE_MISSES", 16},
    {"ATTR_NAME_READ_AHEAD_SECTOR_COUNT", 20},
    {"ATTR_NAME_SECTORS_READ", 24},
    {"ATTR_NAME_SECTORS_WRITTEN", 28},
    {"ATTR_NAME_UNALIGNED_READS", 32},
    {"ATTR_NAME_UNALIGNED_WRITES", 36},
    {"ATTR_NAME_NON_SEQ_READS", 40},
    {"ATTR_NAME_NON_SEQ_WRITES", 44},
    {"ATTR_NAME_AVG_READ_LATENCY", 48},
    {"ATTR_NAME_AVG_WRITE_LATENCY", 52},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", 56},
    {"ATTR_NAME_MAX_WRITE_REQUEST_LATENCY", 60},
    {"ATTR_NAME_POSTED_WRITES", 64},
    {"ATTR_NAME_FLUSH_WRITE_REQUESTS", 68},
    {"ATTR_NAME_SECTORS_FLUSHED", 72},
    {"ATTR_NAME_VOLUME_FLAGS", 76},
    {"ATTR_NAME_FLUSH_READ_REQUESTS", 80},
    {"ATTR_NAME_COALESCED_REQUESTS", 84},
};

// The counter arrays of a logical-drive record: each is published whole when the record's
// valid length exceeds its offset.
struct CounterArray {
    std::uint32_t offset;
    const char* const* keys;
    std::uint32_t count;
};

constexpr const char* READ_SIZE_KEYS[] = {
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_1_2",       "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_3_4",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_5_8",       "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_9_16",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_17_32",     "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_33_64",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_65_128",    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_129_256",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_257_512",   "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_513_1024",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_1025_2048", "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_2048_"};
constexpr const char* WRITE_SIZE_KEYS[] = {
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_1_2",       "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_3_4",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_5_8",       "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_9_16",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_17_32",     "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_33_64",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_65_128",    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_129_256",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_257_512",   "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_513_1024",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_1025_2048", "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_2048_"};
constexpr const char* READ_ZONE_KEYS[] = {
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_0",  "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_1",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_2",  "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_3",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_4",  "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_5",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_6",  "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_7",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_8",  "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_9",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_10", "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_11",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_12", "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_13",
    "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_14", "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_15"};
constexpr const char* WRITE_ZONE_KEYS[] = {
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_0",  "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_1",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_2",  "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_3",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_4",  "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_5",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_6",  "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_7",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_8",  "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_9",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_10", "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_11",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_12", "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_13",
    "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_14", "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_15"};

constexpr CounterArray LOGICAL_DRIVE_ARRAYS[] = {
    {96, READ_SIZE_KEYS, 12}, {144, WRITE_SIZE_KEYS, 12}, {192, READ_ZONE_KEYS, 16}, {256, WRITE_ZONE_KEYS, 16}};

constexpr Counter PHYSICAL_DRIVE_COUNTERS[] = {
    {"ATTR_NAME_READ_REQUESTS", 0},
    {"ATTR_NAME_WRITE_REQUESTS", 4},
    {"ATTR_NAME_MAX_QUEUE_DEPTH", 8},
    {"ATTR_NAME_AVG_REQUEST_LATENCY", 12},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", 16},
    {"ATTR_NAME_MAX_WAIT_TIME_BETWEEN_COMPLETIONS", 20},
    {"ATTR_NAME_PHYSICAL_FLAGS", 24},
};

constexpr std::uint32_t COUNTER_BYTES = 4;

// The sample as the controller returned it; nothing is read past its end.
class Sample {
public:
    Sample(const std::uint8_t* bytes, std::uint32_t size) : m_bytes(bytes), m_size(size) {}

    bool holds(std::uint64_t offset, std::uint64_t length) const { return offset + length <= m_size; }

    // The counter at the offset; 0 when it lies past the end.
    std::uint32_t counter(std::uint64_t offset) const
    {
        std::uint32_t value = 0;
        if (holds(offset, COUNTER_BYTES))
            std::memcpy(&value, m_bytes + offset, COUNTER_BYTES);
        return value;
    }

private:
    const std::uint8_t* m_bytes;
    std::uint32_t m_size;
};

using DriveNumbers = std::set<std::string>;

Core::AttributeValue counterText(std::uint32_t value)
{
    return Core::AttributeValue(Common::string(std::to_string(value).c_str()));
}

void addCounter(AttributeMap& map, const Sample& sample, std::uint64_t record, const Counter& counter)
{
    map[counter.key] = counterText(sample.counter(record + counter.offset));
}

// The texts of the attribute of every device of that type below the controller.
DriveNumbers numbersBelow(Schema::ArrayController& controller, const char* type, const char* attribute)
{
    Core::DeviceFinder finder(controller.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Records::ATTR_NAME_TYPE, type));
    Common::list<Common::shared_ptr<Core::Device>> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    DriveNumbers numbers;
    for (const Common::shared_ptr<Core::Device>& device : found)
        numbers.insert(device->GetValueFor(attribute).c_str());
    return numbers;
}

AttributeMap controllerMap(const Schema::ArrayController& controller, const Sample& sample)
{
    AttributeMap map;
    map[Records::ATTR_NAME_TYPE] = Core::AttributeValue(StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeDeviceAssociation(controller));
    for (const Counter& counter : CONTROLLER_COUNTERS)
        addCounter(map, sample, 0, counter);
    return map;
}

AttributeMap logicalDriveMap(std::uint16_t number, const Sample& sample, std::uint64_t record, std::uint32_t validLength)
{
    AttributeMap map;
    map[Records::ATTR_NAME_TYPE] = Core::AttributeValue(StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(number));
    for (const Counter& counter : LOGICAL_DRIVE_COUNTERS) {
        if (validLength > counter.offset)
            addCounter(map, sample, record, counter);
    }
    for (const CounterArray& array : LOGICAL_DRIVE_ARRAYS) {
        if (validLength <= array.offset)
            continue;
        for (std::uint32_t i = 0; i < array.count; ++i)
            addCounter(map, sample, record, {array.keys[i], array.offset + i * COUNTER_BYTES});
    }
    return map;
}

AttributeMap physicalDriveMap(std::uint16_t number, const Sample& sample, std::uint64_t record, std::uint32_t validLength)
{
    AttributeMap map;
    map[Records::ATTR_NAME_TYPE] = Core::AttributeValue(StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(number));
    for (const Counter& counter : PHYSICAL_DRIVE_COUNTERS) {
        if (validLength > counter.offset)
            addCounter(map, sample, record, counter);
    }
    return map;
}

// Checks both arguments, the first missing or invalid one reported, and answers the flags.
std::uint32_t sampleFlags(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    if (!operation.HasArgument(Names::ATTR_NAME_RESET_PMS_COUNTERS)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_RESET_PMS_COUNTERS, result);
        return 0;
    }
    if (!operation.HasArgument(Names::ATTR_NAME_PMS_DATA_TYPE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_PMS_DATA_TYPE, result);
        return 0;
    }
    std::uint32_t flags = BASE_SAMPLE_FLAGS;
    const Common::string reset = operation.GetArgumentValueFor(Names::ATTR_NAME_RESET_PMS_COUNTERS);
    if (reset == Names::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE) {
        flags |= RESET_COUNTERS_FLAG;
    } else if (reset != Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_RESET_PMS_COUNTERS, result);
        return 0;
    }
    const Common::string type = operation.GetArgumentValueFor(Names::ATTR_NAME_PMS_DATA_TYPE);
    if (type == Names::ATTR_VALUE_PMS_DATA_TYPE_RAW) {
        flags |= RAW_COUNTERS_FLAG;
    } else if (type != Names::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_PMS_DATA_TYPE, result);
        return 0;
    }
    return flags;
}

class ReadPMSDataFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        performanceMonitoringApplies(device, result);
        return result;
    }
};

} // namespace

ReadPMSData::ReadPMSData() : Core::DeviceOperation(ON_REQUEST_READ_FLAGS) {}

Common::string ReadPMSData::pNameImpl() const
{
    return Names::OPERATION_READ_PMS_DATA;
}

Common::shared_ptr<Core::Filter> ReadPMSData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadPMSDataFilter);
}

Common::shared_ptr<Core::Capability> ReadPMSData::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    return capabilityRoot({closedChoiceClass(Names::ATTR_NAME_RESET_PMS_COUNTERS,
                                             {{Names::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, false, false},
                                              {Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, true, false}}),
                           closedChoiceClass(Names::ATTR_NAME_PMS_DATA_TYPE,
                                             {{Names::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, true, false},
                                              {Names::ATTR_VALUE_PMS_DATA_TYPE_RAW, false, false}})});
}

// Records of drive numbers not below the controller's record counts, of drives the
// controller does not hold, or that reach past the returned sample are left out.
Core::OperationReturn ReadPMSData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const std::uint32_t flags = sampleFlags(*this, result);
    if (!result.IsSuccess())
        return result;
    const DriveNumbers logicalDrives = numbersBelow(controller, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                                    StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER);
    const DriveNumbers physicalDrives = numbersBelow(controller, StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                                     StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
    SamplePMSData command;
    command.setSampleFlags(flags);
    if (!executeCommand(command, controller, result) || !result.IsSuccess())
        return result;

    const Sample sample(command.data(), command.size());
    const PayloadConverters::PMSLayout& layout = command.getLayout();
    const DumpRecord data = makeRecord(Names::ATTR_NAME_PMS_DATA, controllerMap(controller, sample));
    result.PublishAttribute(Core::Attribute(Common::string(Names::ATTR_NAME_PMS_DATA), Core::AttributeValue(data)));

    const auto logicalCount = static_cast<std::uint16_t>(command.getLogicalDriveLimit());
    for (std::uint16_t n = 0; n < logicalCount; ++n) {
        const std::uint64_t record = layout.firstVolumeRecord + std::uint64_t{n} * layout.volumeStride;
        if (logicalDrives.count(std::to_string(n)) != 0 && sample.holds(record, layout.volumeValidLength))
            appendRecord(data, Names::ATTR_NAME_PMS_VOLUME_DATA, logicalDriveMap(n, sample, record, layout.volumeValidLength));
    }
    if (layout.physicalValidLength == 0)
        return result;
    const auto physicalCount = static_cast<std::uint16_t>(command.getPhysicalDriveLimit());
    for (std::uint16_t n = 0; n < physicalCount; ++n) {
        const std::uint64_t record = layout.firstPhysicalRecord + std::uint64_t{n} * layout.physicalStride;
        if (physicalDrives.count(std::to_string(n)) != 0 && sample.holds(record, layout.physicalValidLength))
            appendRecord(data, Names::ATTR_NAME_PMS_PHYSICAL_DATA,
                         physicalDriveMap(n, sample, record, layout.physicalValidLength));
    }
    return result;
}

} // namespace Operations
