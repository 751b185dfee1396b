/*
 * Turns the operation's text arguments into checked settings and sends them to the controller as
 * edits of records it has just returned. Both visits lead to one routine, which parses everything
 * first, refuses a cache split on a controller that splits its cache itself, reads the cache and
 * parameter records, and then writes cache, parameters and surface analysis in that order. One
 * result object runs through all the steps: the parser reports the first bad argument in it, and
 * each write starts only while it still says success. The surface analysis step reads its own
 * record, because its settings sit at an offset that the reply itself gives.
 */
#include "operations/controller_settings/WriteManageControllerParameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Status = Interface::MAVEMod::OperationReturn;

// Priority codes of bRebuildPriority and bExpandPriority; low is 0.
constexpr std::uint8_t PRIORITY_HIGH = 0x76;
constexpr std::uint8_t PRIORITY_MEDIUM = 0x40;
constexpr std::uint8_t PRIORITY_LOW = 0;

// Identify Controller byte 269, bit 0x20: the controller splits its cache itself.
constexpr std::size_t SPLIT_CACHE_BYTE = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags) + 1;
constexpr std::uint8_t SPLIT_CACHE_BIT = 0x20;

// The largest scale shift of the cache sizes a record can use: the total shifted by it must
// still fit 32 bits.
constexpr unsigned LARGEST_MEMORY_SHIFT = 16;

constexpr unsigned WHOLE_PERCENT = 100;
constexpr unsigned BYTE_MAX = 255;
constexpr unsigned HOURS_PER_DAY = 24;
constexpr unsigned DELAY_UNITS_PER_SECOND = 10;
// Goes into the address word of the surface status write command, not into the record that is
// sent.
constexpr std::uint32_t SURFACE_STATUS_WRITE = 1;

// Surface analysis: options, and the delay of a disabled analysis.
constexpr std::uint32_t SCHEDULED_OPTIONS = 3;
constexpr std::uint32_t IDLE_OPTIONS = 0;
// Already in tenths of a second, the unit of the field it is written to, so it is not multiplied:
// 30 here means 3 seconds.
constexpr std::uint16_t DISABLED_SURFACE_DELAY = 30;
constexpr std::uint8_t NEXT_SCAN_FREQUENCY = 1;
constexpr unsigned DAYS = 7;

// Pairs the text of an argument with the byte stored in the record. The expand and rebuild tables
// use the same three codes but different texts, so each argument has to be looked up in its own
// table.
struct PriorityWord {
    const char* value;
    std::uint8_t code;
};

constexpr PriorityWord EXPAND_PRIORITIES[] = {{Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH, PRIORITY_HIGH},
                                              {Controller::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM, PRIORITY_MEDIUM},
                                              {Controller::ATTR_VALUE_EXPAND_PRIORITY_LOW, PRIORITY_LOW}};
constexpr PriorityWord REBUILD_PRIORITIES[] = {{Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH, PRIORITY_HIGH},
                                               {Controller::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, PRIORITY_MEDIUM},
                                               {Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW, PRIORITY_LOW}};

// The code alone does not identify a choice: idle and disabled both have code 0 and differ in
// their options. Code that has to tell them apart must look at the options or the text.
struct SurfacePriority {
    const char* value;
    std::uint16_t code;
    std::uint32_t options;
};

constexpr SurfacePriority SURFACE_PRIORITIES[] = {
    {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH, 118, SCHEDULED_OPTIONS},
    {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM, 64, SCHEDULED_OPTIONS},
    {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW, 1, SCHEDULED_OPTIONS},
    {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE, 0, IDLE_OPTIONS},
    {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED, 0, SCHEDULED_OPTIONS},
};

// The names of the two arguments that set one day. The position in the table is also the index
// into the day arrays of the record, so reordering the entries would move schedules to other days.
struct DaySchedule {
    const char* start;
    const char* duration;
};

// Sunday first, as the surface analysis settings hold the days.
constexpr DaySchedule SCHEDULE[DAYS] = {
    {Controller::ATTR_NAME_SUNDAY_SCHEDULE_START, Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START, Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_THURSDAY_SCHEDULE_START, Controller::ATTR_NAME_THURSDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_SATURDAY_SCHEDULE_START, Controller::ATTR_NAME_SATURDAY_SCHEDULE_DURATION},
};

// A whole decimal number of digits only, at most the limit; none for anything else.
std::optional<unsigned> wholeNumber(const Common::string& text, unsigned limit)
{
    unsigned value = 0;
    const char* first = text.c_str();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Each test catches a different input: the empty text, a text with no leading digit or a
    // number too large for the type, trailing characters as in "12x", and a number over the limit,
    // such as 256 against 255. Signs and leading blanks fail as well, since from_chars accepts
    // neither for an unsigned value.
    if (text.empty() || error != std::errc() || end != last || value > limit) {
        return std::nullopt;
    }
    return value;
}

// A decimal percentage, whole or with a fraction, from 0 to 100; none for anything else.
std::optional<double> percentage(const Common::string& text)
{
    double value = 0;
    const char* first = text.c_str();
    const char* last = first + text.size();
    // The fixed format leaves out exponents: "1e2" stops at the "e", so the end test refuses it,
    // while "62.5" is read whole.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    // The range is tested as a negated "inside" condition because from_chars also accepts "nan".
    // Every comparison with NaN is false, so this form refuses it, where "value < 0 || value >
    // 100" would let it through.
    if (text.empty() || error != std::errc() || end != last || !(value >= 0 && value <= WHOLE_PERCENT)) {
        return std::nullopt;
    }
    return value;
}

// Finds the entry whose text equals the value exactly, in any table whose entries have a text
// member called value. The result points into the table passed in, so it may be kept only as long
// as that table lives; the tables here are constants that last for the whole program.
template <class Word, std::size_t N>
const Word* findWord(const Word (&words)[N], const Common::string& value)
{
    const auto found = std::find_if(std::begin(words), std::end(words), [&](const Word& word) { return value == word.value; });
    return found == std::end(words) ? nullptr : found;
}

// The arguments as the body uses them, each checked.
struct Settings {
    // An empty optional means that the argument was not given and the record keeps its own value.
    // That differs from a given 0, which is written.
    std::optional<CacheSplit> cache;
    std::optional<std::uint8_t> postPromptTimeout;
    std::optional<std::uint8_t> expandPriority;
    std::optional<std::uint8_t> rebuildPriority;
    // Null when no priority was given; otherwise it points into the constant table of surface
    // priorities.
    const SurfacePriority* surfacePriority = nullptr;
    std::optional<unsigned> surfaceDelay;
    std::optional<unsigned> surfaceDelayExtended;
    std::optional<std::uint8_t> scheduleStart[DAYS];
    std::optional<std::uint8_t> scheduleDuration[DAYS];

    // Tests whether the values are present, not what they are, so a time-out of 0 or the low
    // priority, whose code is 0, still causes a write.
    bool changesControllerParameters() const { return postPromptTimeout || expandPriority || rebuildPriority; }
};

// Reads the arguments into the settings; the first one missing its value or holding one the
// controller cannot take is reported, and nothing is sent.
class SettingsReader {
public:
    // The result has to come in as a success, because the reader later takes any other state to
    // mean that an argument was refused.
    SettingsReader(const Core::DeviceOperation& operation, Core::OperationReturn& result)
        : m_operation(operation)
        , m_result(result)
    {
    }

    bool read(Settings& settings)
    {
        // The chain stops at the first refusal, so the order here decides which argument is
        // reported when several are bad.
        return readCache(settings) && readNumber(Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, BYTE_MAX, settings.postPromptTimeout) &&
               readPriority(Controller::ATTR_NAME_EXPAND_PRIORITY, EXPAND_PRIORITIES, settings.expandPriority) &&
               readPriority(Controller::ATTR_NAME_REBUILD_PRIORITY, REBUILD_PRIORITIES, settings.rebuildPriority) &&
               readSurface(settings);
    }

private:
    // The argument's text when it is given with one; false (reported) when given empty.
    bool given(const char* name, Common::string& value)
    {
        // False has two meanings here: the argument is absent, which is fine, or it is empty,
        // which has been reported. Callers tell them apart by asking passed() afterwards.
        if (!m_operation.HasArgument(name)) {
            return false;
        }
        value = m_operation.GetArgumentValueFor(name);
        if (value.empty()) {
            refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name);
        }
        return !value.empty();
    }

    // Always returns false, so that a caller can report an argument and stop in one return
    // statement.
    bool refuse(const char* status, const char* name)
    {
        publishArgumentStatus(status, name, m_result);
        return false;
    }

    bool passed() const { return m_result.IsSuccess(); }

    bool readCache(Settings& settings)
    {
        Common::string value;
        // The read percentage wins over the ratio text: when it is given, the ratio is not even
        // looked at. A value of 25 becomes a split of 25 read and 75 write.
        if (given(Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, value)) {
            const std::optional<double> read = percentage(value);
            if (!read) {
                return refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT);
            }
            settings.cache = CacheSplit{*read, WHOLE_PERCENT - *read};
            return true;
        }
        // An empty percentage has already been reported, so the ratio must not be tried in its
        // place.
        if (!passed()) {
            return false;
        }
        if (given(Controller::ATTR_NAME_CACHE_RATIO, value)) {
            settings.cache = WriteManageControllerParameters::parseCacheRatio(value);
            if (!settings.cache) {
                return refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_CACHE_RATIO);
            }
        }
        return passed();
    }

    // The limit must fit the target type, because the checked number is then narrowed without
    // another test. The calls keep to this: 255 and 24 go into bytes, and 65535 goes into an
    // unsigned.
    template <class Number>
    bool readNumber(const char* name, unsigned limit, std::optional<Number>& into)
    {
        Common::string value;
        if (!given(name, value)) {
            return passed();
        }
        const std::optional<unsigned> number = wholeNumber(value, limit);
        if (!number) {
            return refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name);
        }
        into = static_cast<Number>(*number);
        return true;
    }

    template <std::size_t N>
    bool readPriority(const char* name, const PriorityWord (&words)[N], std::optional<std::uint8_t>& into)
    {
        Common::string value;
        if (!given(name, value)) {
            return passed();
        }
        const PriorityWord* word = findWord(words, value);
        if (word == nullptr) {
            return refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name);
        }
        into = word->code;
        return true;
    }

    // The delays are capped at their maximum rather than refused, as the controller caps them.
    bool readSurface(Settings& settings)
    {
        Common::string value;
        if (given(Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, value)) {
            settings.surfacePriority = findWord(SURFACE_PRIORITIES, value);
            if (settings.surfacePriority == nullptr) {
                return refuse(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY);
            }
        }
        // The limit here is only the 16-bit range, so 45 seconds passes and is reduced to 30 when
        // it is written, while 65536 is refused.
        if (!passed() || !readNumber(Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, UINT16_MAX, settings.surfaceDelay) ||
            !readNumber(Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, UINT16_MAX, settings.surfaceDelayExtended)) {
            return false;
        }
        // Start and duration are each checked against 0 to 24 on their own; their sum is not
        // limited.
        for (unsigned day = 0; day < DAYS; ++day) {
            if (!readNumber(SCHEDULE[day].start, HOURS_PER_DAY, settings.scheduleStart[day]) ||
                !readNumber(SCHEDULE[day].duration, HOURS_PER_DAY, settings.scheduleDuration[day])) {
                return false;
            }
        }
        return true;
    }

    const Core::DeviceOperation& m_operation;
    Core::OperationReturn& m_result;
};

Core::OperationReturn failureWith(const char* status, const char* reason)
{
    Core::OperationReturn result{Common::string(status)};
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
    return result;
}

// A record the controller gave that the body cannot use: nothing more is sent.
void refuseRecord(Core::OperationReturn& result)
{
    result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

// False covers a failed command, a reply buffer too short to hold the flag byte, and a clear bit.
// The size is tested before the byte is read, and a failure stays in the result for the caller.
bool hasSplitCache(TOLKDevice& device, Core::OperationReturn& result)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    executeCommand(identify, device, result);
    return result.IsSuccess() && identify.size() > SPLIT_CACHE_BYTE && (identify.data()[SPLIT_CACHE_BYTE] & SPLIT_CACHE_BIT) != 0;
}

// Divides the cache between reads and writes in the copy of the cache record and writes it
// back. The sizes are in the record's scaled units.
void writeCacheSplit(TOLKDevice& device, const CacheSplit& split, ControllerCommand<SenseControllerCacheConfigStatusTrait>& read,
                     Core::OperationReturn& result)
{
    auto& record = *reinterpret_cast<CACHE_CONFIG_STATUS*>(read.data());
    const unsigned shift = record.bMemorySizeShiftFactor;
    // The total has 16 bits, so a shift of 16 gives at most 65535 << 16 = 4294901760, which still
    // fits 32 bits. A larger shift could lose the top bits and give a wrong split.
    if (shift > LARGEST_MEMORY_SHIFT) {
        refuseRecord(result);
        return;
    }
    const std::uint16_t total = record.wTotalMemorySize;
    const double scaledTotal = static_cast<double>(static_cast<std::uint32_t>(total) << shift);
    // The share is taken of the unscaled size and rounded down. With a total of 205, a shift of 4
    // and 75 percent write, 3280 gives 2460, which shifts back to 153; the read cache then gets
    // 205 - 153 = 52.
    const auto scaledWrite = static_cast<std::uint32_t>(std::trunc(scaledTotal * split.write / WHOLE_PERCENT));
    record.wWriteCacheSize = static_cast<std::uint16_t>(scaledWrite >> shift);
    // The read cache takes all that the write cache leaves, so rounding loses no unit. The read
    // percentage only decides between the rest and nothing: a split of 0 and 50 gives half to
    // writes and leaves the read size at 0.
    record.wReadCacheSize = split.read > 0 ? static_cast<std::uint16_t>(total - record.wWriteCacheSize) : 0;
    // The write buffer takes the size of the reply, so the fields that were not edited go back as
    // the controller gave them.
    SetControllerCommand<SetControllerCacheConfigStatusTrait> write(read.size());
    std::memcpy(write.data(), read.data(), read.size());
    executeCommand(write, device, result);
}

// Only the fields whose setting was given are overwritten in the copy. The rest of the record,
// including the hardware name, returns unchanged, which is why the caller has to pass a complete
// reply.
void writeControllerParameters(TOLKDevice& device, const Settings& settings,
                               ControllerCommand<SenseControllerParametersTrait>& read, Core::OperationReturn& result)
{
    auto& record = *reinterpret_cast<CONTROLLER_PARAMETERS*>(read.data());
    if (settings.postPromptTimeout) {
        record.bPOSTPromptTimeout = *settings.postPromptTimeout;
    }
    if (settings.expandPriority) {
        record.bExpandPriority = *settings.expandPriority;
    }
    if (settings.rebuildPriority) {
        record.bRebuildPriority = *settings.rebuildPriority;
    }
    SetControllerCommand<SetControllerParametersTrait> write(read.size());
    std::memcpy(write.data(), read.data(), read.size());
    executeCommand(write, device, result);
}

// The surface analysis priority with its delay and weekly schedule, in the settings record
// inside the surface status. A controller without the record keeps what it has.
void writeSurfacePriority(TOLKDevice& device, const Settings& settings, Core::OperationReturn& result)
{
    SenseControllerCommand<SenseSurfaceStatusTrait> read;
    // Only the data decides: a failed read leaves the buffer zero, which names no record. A
    // short one could name a record it cut off, so it fails.
    if (read.execute(&device) && read.getCommandStatus() == CommandStatus::DATA_UNDERRUN) {
        publishShortReply(read, result);
        return;
    }
    auto& status = *reinterpret_cast<SURFACE_STATUS*>(read.data());
    const std::uint32_t offset = status.dwOffsetToControllerSurfaceAnalysis;
    // The result is left as it was, so a priority asked of a controller without this record ends
    // without an error and without a write.
    if (offset == 0) {
        return;
    }
    // The offset comes from the device and is checked before it is used. The first test also
    // protects the second: with a size of 512 and an offset of 600 the unsigned subtraction would
    // wrap to a huge number and pass.
    if (offset > read.size() || read.size() - offset < sizeof(SURFACE_ANALYSIS_SETTINGS)) {
        refuseRecord(result);
        return;
    }
    auto& analysis = *reinterpret_cast<SURFACE_ANALYSIS_SETTINGS*>(read.data() + offset);
    // The caller enters this function only with a priority set, so the pointer is not null.
    const SurfacePriority& priority = *settings.surfacePriority;
    analysis.dwOptions = priority.options;
    analysis.wSurfaceAnalysisPriority = priority.code;
    analysis.bNextScanFrequency = NEXT_SCAN_FREQUENCY;
    // Compared by text because idle has the same code, 0.
    const bool disabled = Common::string(priority.value) == Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED;
    // Seconds are capped and then turned into tenths: 5 gives 50 and 45 gives 300. With no delay
    // argument this is 0, so setting a priority alone replaces the old delay and does not keep it.
    const auto delay = static_cast<std::uint16_t>(
        std::min(settings.surfaceDelay.value_or(0), WriteManageControllerParameters::SURFACE_DELAY_MAX) * DELAY_UNITS_PER_SECOND);
    status.wSurfaceDelay = disabled ? DISABLED_SURFACE_DELAY : delay;
    analysis.wConcurrentIdleDelay = disabled ? 0 : delay;
    for (unsigned day = 0; day < DAYS; ++day) {
        // Idle and disabled have no weekly schedule, so the stored one is cleared for all seven
        // days and any schedule arguments are ignored.
        if (priority.code == 0) {
            analysis.bExpectedIdleTimeStart[day] = 0;
            analysis.bExpectedIdleTimeDuration[day] = 0;
            continue;
        }
        // A day's start or duration that was not given keeps the value just read, so one day can
        // be changed without repeating the other six.
        analysis.bExpectedIdleTimeStart[day] = settings.scheduleStart[day].value_or(analysis.bExpectedIdleTimeStart[day]);
        analysis.bExpectedIdleTimeDuration[day] = settings.scheduleDuration[day].value_or(analysis.bExpectedIdleTimeDuration[day]);
    }
    SetControllerCommand<SetSurfaceStatusTrait> write(read.size());
    std::memcpy(write.data(), read.data(), read.size());
    write.setAddressWord(SURFACE_STATUS_WRITE);
    executeCommand(write, device, result);
}

// The plain surface analysis delay, in tenths of a second.
void writeSurfaceDelay(TOLKDevice& device, unsigned tenths, Core::OperationReturn& result)
{
    SetControllerCommand<SetSurfaceAnalysisDelayTrait> write;
    // Both callers cap the value at 300 or less, so the narrowing to 16 bits loses nothing.
    reinterpret_cast<SURFACE_DELAY*>(write.data())->wDelay = static_cast<std::uint16_t>(tenths);
    executeCommand(write, device, result);
}

// Sends at most one command, and the order of the tests is the precedence: a priority takes the
// plain delay with it and ignores the extended one, and an extended delay beats a plain one. The
// extended delay is already in tenths, so 500 is capped to 300, while a plain 5 becomes 50.
void writeSurfaceAnalysis(TOLKDevice& device, const Settings& settings, Core::OperationReturn& result)
{
    using Operation = WriteManageControllerParameters;
    if (settings.surfacePriority != nullptr) {
        writeSurfacePriority(device, settings, result);
    } else if (settings.surfaceDelayExtended) {
        writeSurfaceDelay(device, std::min(*settings.surfaceDelayExtended, Operation::SURFACE_DELAY_EXTENDED_MAX), result);
    } else if (settings.surfaceDelay) {
        writeSurfaceDelay(device, std::min(*settings.surfaceDelay, Operation::SURFACE_DELAY_MAX) * DELAY_UNITS_PER_SECOND, result);
    }
}

// A remote controller is turned down at once as not applicable. For the others the status comes
// first, and the configuration is looked at only if the status passes, so the result holds the
// reason of the first check that failed.
class WriteManageControllerParametersFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        FilterControllerStatus status;
        FilterConfiguredController configured;
        if (applySharedFilter(status, device, result)) {
            applySharedFilter(configured, device, result);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteManageControllerParameters::visit(Schema::StorageSystem& storageSystem)
{
    return applyParameters(storageSystem);
}

Core::OperationReturn WriteManageControllerParameters::visit(Schema::ArrayController& controller)
{
    return applyParameters(controller);
}

// The shared body of both visits. The steps are ordered so that whatever can be refused is refused
// before the first write. A write that has gone through is not undone when a later one fails.
Core::OperationReturn WriteManageControllerParameters::applyParameters(TOLKDevice& device)
{
    Core::OperationReturn result;
    Settings settings;
    if (!SettingsReader(*this, result).read(settings)) {
        return result;
    }
    // Asked only when a cache split was requested, so the other settings stay usable on a
    // controller that splits its cache itself.
    if (settings.cache && hasSplitCache(device, result)) {
        return failureWith(Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_FAILED,
                           Interface::ConfigMod::ArrayController::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE);
    }
    // Both records go back whole with the changes: a short one would write zeros over the rest.
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> cache;
    // Both records are read before either is written and whatever settings were given, so a
    // request for the surface delay alone also reads them.
    executeWholeRead(cache, device, result);
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    executeWholeRead(parameters, device, result);
    if (settings.cache && result.IsSuccess()) {
        writeCacheSplit(device, *settings.cache, cache, result);
    }
    if (settings.changesControllerParameters() && result.IsSuccess()) {
        writeControllerParameters(device, settings, parameters, result);
    }
    if (result.IsSuccess()) {
        writeSurfaceAnalysis(device, settings, result);
    }
    return result;
}

WriteManageControllerParameters::WriteManageControllerParameters()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS, newFilter<WriteManageControllerParametersFilter>)
{
}

}  // namespace Operations
