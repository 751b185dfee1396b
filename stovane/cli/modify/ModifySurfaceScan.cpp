/*
 * Sets the surface scan behaviour of controllers along one of two paths that handleSurfaceScan
 * picks by a device attribute. PriorityScan gathers name and value pairs and sends them in a
 * single operation at the end, so a query or a refused value on the way leaves the controller
 * unwritten. runModeScan checks its values first and then makes separate calls for each target.
 * Each path takes only its own parameters from the shared list: the priority path does not look at
 * the mode, nor the mode path at the priority or schedule.
 */
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/options/OperationArguments.h"
#include "cli/options/StorageUTILS.h"
#include "cli/options/SurfaceScanDelay.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

// The surface scan settings of modify. A controller that publishes a surface scan priority
// takes priority, delay and weekly schedule in one write; any other takes a mode and a delay,
// one write per setting and controller.
namespace Modify {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char QUERY[] = "?";
constexpr const char PRIORITY_PARAMETER[] = "surfacescanpriority";
constexpr const char DELAY_PARAMETER[] = "surfacescandelay";
constexpr const char SCHEDULE_PARAMETER[] = "surfacescanschedule";
constexpr const char MODE_PARAMETER[] = "surfacescanmode";
using Output::CommandRefusals::INVALID_PARAMETERS;
using Output::CommandRefusals::NOT_A_CONTROLLER;
constexpr const char SCHEDULE_MISSING_PARAMETER[] = "The following schedule is missing a parameter: ";
constexpr const char IDLE_NEEDS_DELAY[] =
    "When setting the surface scan mode to idle, a surface scan delay must also be specified.";
constexpr const char PRIORITY_USAGE[] = "\nsurfacescanpriority=[high|medium|low|idle|disabled]\n";
constexpr const char MODE_OPTIONS[] = "\nAvailable options are:\n   disable\n   idle\n   high\n";
// The literals differ in length but decay to const char* when the array type is deduced, so each
// element is a pointer printed as one printLine call.
constexpr std::array SCHEDULE_HELP{
    "",
    "surfacescanschedule=[[DAY:START:DURATION],]*\n",
    "where DAY=[SU|M|T|W|TH|F|SA]",
    "where START=[0-23] indicating the hour of the day to start,\n\t0 = 12AM\n\t12 = 12PM",
    "where DURATION=[0-24] indicating the number of horus to run,\n\t0 = disabled\n\t24 = all day",
    "\ni.e. \"surfacescanschedule=M:4:3,T:4:3,W:4:3\" will update Monday, Tuesday,\n\tand Wednesday to run from 4AM "
    "for 3 hours.  Settings for the remaining\n\tdays will be unchanged in the controller.",
    "",
};
constexpr std::int32_t SETTING_ERROR_CODE = 1;
// The delay written when none is set: a delay of 0 means the controller's own default.
constexpr std::uint64_t DEFAULT_DELAY = 3;
// The delays that go with the high and disable modes, kept as text because they replace the delay
// as typed.
constexpr std::string_view HIGH_MODE_DELAY = "1";
constexpr std::string_view DISABLED_MODE_DELAY = "0";
constexpr unsigned LAST_START_HOUR = 23;
constexpr unsigned LONGEST_DURATION = 24;

// Pairs the word typed on the command line with the attribute value that is written for it.
struct PriorityKeyword {
    std::string_view keyword;
    const char* value;
};

constexpr std::array PRIORITY_KEYWORDS{
    PriorityKeyword{"high", Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH},
    PriorityKeyword{"medium", Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM},
    PriorityKeyword{"low", Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW},
    PriorityKeyword{"idle", Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE},
    PriorityKeyword{"disabled", Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED},
};

// Ties a day code to the two attributes that hold its start hour and its duration.
struct ScheduleDay {
    std::string_view code;
    const char* start;
    const char* duration;
};

constexpr std::array SCHEDULE_DAYS{
    ScheduleDay{"SU", Controller::ATTR_NAME_SUNDAY_SCHEDULE_START, Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION},
    ScheduleDay{"M", Controller::ATTR_NAME_MONDAY_SCHEDULE_START, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION},
    ScheduleDay{"T", Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION},
    ScheduleDay{"W", Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START,
                Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION},
    ScheduleDay{"TH", Controller::ATTR_NAME_THURSDAY_SCHEDULE_START,
                Controller::ATTR_NAME_THURSDAY_SCHEDULE_DURATION},
    ScheduleDay{"F", Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION},
    ScheduleDay{"SA", Controller::ATTR_NAME_SATURDAY_SCHEDULE_START,
                Controller::ATTR_NAME_SATURDAY_SCHEDULE_DURATION},
};

std::string valueOf(const DevicePtr& device, const char* name) { return Facade::DeviceQueries::textOf(device, name); }

// The pieces between the separators; the rest after the last one is a piece even when empty.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type begin = 0;
    // Each separator closes one piece, and two in a row give an empty piece between them. Split at
    // the comma, "M:4:3," gives "M:4:3" and an empty piece, which the schedule check then refuses.
    for (auto end = text.find(separator); end != std::string::npos; end = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

// Read wide, so that a large number stays large instead of wrapping round to a small one.
std::uint64_t readNumber(const std::string& text) { return Common::toNumber<std::uint64_t>(Common::string(text.c_str())); }

// These three priorities take both a delay and a schedule. Idle takes a delay only, and disabled
// takes neither, which is why idle is tested apart in PriorityScan::run.
bool isActivePriority(const std::string& priority)
{
    return priority == Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH ||
           priority == Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM ||
           priority == Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW;
}

// The priority-based write on the first target device alone.
class PriorityScan {
public:
    PriorityScan(ModifyRun& run, DevicePtr device) : m_run(run), m_device(std::move(device)) {}

    // Builds the pairs in a fixed order, priority, delay, schedule, and writes only if no step has
    // returned early. All three parameters are taken from the list before the first decision, so
    // none is left behind by an early return.
    void run()
    {
        auto& parameters = m_run.utils.m_parameters;
        const std::string priority = CLI_HELPERS::takeParameterValue(parameters, PRIORITY_PARAMETER, "");
        const std::string schedule = CLI_HELPERS::takeParameterValue(parameters, SCHEDULE_PARAMETER, "");
        const std::string delay = CLI_HELPERS::takeParameterValue(parameters, DELAY_PARAMETER, "");
        if (priority == QUERY) {
            m_run.cli.m_printer.printLine(PRIORITY_USAGE);
            return;
        }
        // Without a known priority word the controller's present value is used and written again.
        // A new delay given alone thus goes out together with the present priority, provided that
        // priority takes a delay.
        const std::string value = priorityValue(priority);
        m_pairs.emplace_back(Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, value);
        const bool idle = value == Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE;
        if ((isActivePriority(value) || idle) && !addDelay(delay)) {
            return;
        }
        if (isActivePriority(value) && !addSchedule(schedule)) {
            return;
        }
        write();
    }

private:
    // A word not in the table keeps the controller's priority.
    std::string priorityValue(const std::string& keyword) const
    {
        // The comparison is exact, so "High" does not match "high" and falls through to the
        // present priority.
        for (const PriorityKeyword& entry : PRIORITY_KEYWORDS) {
            if (entry.keyword == keyword) {
                return entry.value;
            }
        }
        return valueOf(m_device, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY);
    }

    // Adds the delay pair, or returns false when the help line was printed or the value refused,
    // which ends the run without a write.
    bool addDelay(const std::string& typed)
    {
        if (typed == QUERY) {
            m_run.cli.m_printer.printLine(Options::SurfaceScanDelay::EXPECTED_LINE);
            return false;
        }
        // With nothing typed the controller's present delay is read and goes through the same
        // limit and zero handling as a typed one.
        const std::string delay = typed.empty() ? valueOf(m_device, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY) : typed;
        // The width matters for the limit below: 4294967297 cut to 32 bits would be 1 and could
        // pass as a short delay.
        std::uint64_t seconds = readNumber(delay);
        if (seconds > Options::SurfaceScanDelay::MAXIMUM) {
            CError::reportError(Options::SurfaceScanDelay::EXPECTED, "", SETTING_ERROR_CODE);
            return false;
        }
        // A zero, typed or read from the controller, is replaced by 3 before it is written.
        if (seconds == 0) {
            seconds = DEFAULT_DELAY;
        }
        m_pairs.emplace_back(Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, std::to_string(seconds));
        return true;
    }

    // Turns the schedule text into two pairs a day, start and duration. Returns false after the
    // help or an error, and then the priority and delay already gathered are not written either.
    bool addSchedule(const std::string& schedule)
    {
        if (schedule == QUERY) {
            for (const char* line : SCHEDULE_HELP) {
                m_run.cli.m_printer.printLine(line);
            }
            return false;
        }
        // Collected apart from m_pairs, which receives the days only when the whole schedule has
        // been read.
        Pairs days;
        for (const std::string& entry : split(schedule, ',')) {
            const std::vector<std::string> fields = split(entry, ':');
            // Exactly three fields are needed: "M:4" has two and "M:4:3:" has four. An empty
            // schedule is one entry with one empty field and is refused as well. The message
            // quotes the whole schedule, not just the entry at fault.
            if (fields.size() != 3) {
                std::string message = SCHEDULE_MISSING_PARAMETER;
                message += schedule;
                CError::reportError(message, "", SETTING_ERROR_CODE);
                return false;
            }
            std::uint64_t start = readNumber(fields[1]);
            std::uint64_t duration = readNumber(fields[2]);
            // The two limits act differently: a start past 23 falls back to hour 0, while a
            // duration past 24 is cut to 24. "M:30:40" is therefore read as start 0 and duration
            // 24.
            start = start > LAST_START_HOUR ? 0 : start;
            duration = duration > LONGEST_DURATION ? LONGEST_DURATION : duration;
            const ScheduleDay* day = findDay(fields[0]);
            // "M:4:3" becomes Monday's start "4" and Monday's duration "3". Days that the schedule
            // does not name add no pair.
            days.emplace_back(day ? day->start : "", std::to_string(start));
            days.emplace_back(day ? day->duration : "", std::to_string(duration));
        }
        m_pairs.insert(m_pairs.end(), days.begin(), days.end());
        return true;
    }

    // Codes must match in full, so "T" and "TH" cannot be mistaken for each other whatever their
    // order in the table. The pointer refers to the constant table and stays valid.
    static const ScheduleDay* findDay(const std::string& code)
    {
        for (const ScheduleDay& day : SCHEDULE_DAYS) {
            if (day.code == code) {
                return &day;
            }
        }
        return nullptr;
    }

    void write()
    {
        const std::string operationName = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
        // Support is tested before the operation is fetched, and a controller without it gets an
        // error and no write.
        if (!m_device->HasOperation(operationName.c_str())) {
            CError::reportUnsupportedOperation(m_device, operationName);
            return;
        }
        const auto operation = m_device->GetOperation(operationName.c_str());
        // The arguments are set in the order they were gathered, and all of them travel in the one
        // PerformOperation call.
        for (const auto& [name, value] : m_pairs) {
            Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, name, value);
        }
        m_run.cli.m_facade.checkOperationReturn(m_device->PerformOperation(operation));
    }

    // Held by reference, so the run must outlive this object; handleSurfaceScan uses it within a
    // single statement.
    ModifyRun& m_run;
    DevicePtr m_device;
    Pairs m_pairs;
};

// The mode-based settings on every target device: the mode first, then the delay.
void runModeScan(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    std::string delay = CLI_HELPERS::takeParameterValue(utils.m_parameters, DELAY_PARAMETER, "");
    const std::string mode = CLI_HELPERS::takeParameterValue(utils.m_parameters, MODE_PARAMETER, "");
    bool failed = false;
    utils.reportSyntaxErrorOnce(failed);
    utils.requireTargetType(failed, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
    // The query sets the failure flag after printing, so that it ends the command before any
    // write, just as an invalid word does.
    if (mode == QUERY) {
        run.cli.m_printer.printLine(MODE_OPTIONS);
        failed = true;
    } else if (!mode.empty() && mode != "disable" && mode != "high" && mode != "idle") {
        CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", SETTING_ERROR_CODE);
        failed = true;
    }
    if (failed) {
        return;
    }
    // Stays false when only a delay was given, and is passed along with that delay below.
    const bool aggressive = mode == "high";
    if (!mode.empty()) {
        // Idle is the one mode without a built-in delay, so it cannot go on without a typed one.
        if (mode == "idle" && delay.empty()) {
            CError::reportError(IDLE_NEEDS_DELAY, "", SETTING_ERROR_CODE);
            return;
        }
        // Replaces even a typed delay: mode high with a delay of 10 goes on with "1", and disable
        // with "0".
        if (mode != "idle") {
            // The mode brings its own delay: none when disabled, the shortest when high.
            delay = std::string(aggressive ? HIGH_MODE_DELAY : DISABLED_MODE_DELAY);
        }
        // A delay that will not be written keeps the mode as it is too.
        std::uint32_t seconds = 0;
        // The delay is read ahead of the mode write only to test it. If it does not read as
        // seconds, the mode loop is skipped and the text still goes to modifySurfaceScanDelay
        // below.
        if (Options::SurfaceScanDelay::read(delay, seconds) == Options::SurfaceScanDelay::Reading::SECONDS) {
            for (const TargetEntry& entry : utils.m_targetDevices) {
                utils.modifySurfaceScanMode(entry.device, aggressive);
            }
        }
    }
    // Reached with an empty delay only when no mode was given either, so there is nothing to set.
    if (delay.empty()) {
        return;
    }
    for (const TargetEntry& entry : utils.m_targetDevices) {
        utils.modifySurfaceScanDelay(entry.device, delay, aggressive);
    }
}

} // namespace

void handleSurfaceScan(ModifyRun& run)
{
    // Without a target there is nothing to choose a path by, and front() on an empty list would be
    // undefined.
    if (run.utils.m_targetDevices.empty()) {
        return;
    }
    const DevicePtr first = run.utils.m_targetDevices.front().device;
    // For a controller the priority attribute is looked up on its storage system, if it has one.
    // The result only picks the path: PriorityScan is still given the first target itself.
    DevicePtr tested = first;
    if (Facade::DeviceQueries::isOfType(first, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        tested = Facade::DeviceQueries::storageSystemOrSelf(first);
    }
    if (Facade::DeviceQueries::hasAttribute(tested, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY)) {
        PriorityScan(run, first).run();
        return;
    }
    runModeScan(run);
}

} // namespace Modify
