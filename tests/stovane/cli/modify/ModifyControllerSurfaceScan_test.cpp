#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// The surface scan settings of modify on a controller that takes a priority and a weekly
// schedule, and on one that takes a mode and a delay.
namespace {

using namespace ModifyTest;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const std::string PARAMETERS = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
const std::string PRIORITY = Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY;
const std::string DELAY = Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY;
const std::string HIGH = Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH;
const std::string LOW = Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW;
const std::string IDLE = Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE;
const std::string DISABLED = Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED;
const std::string MONDAY_START = Controller::ATTR_NAME_MONDAY_SCHEDULE_START;
const std::string MONDAY_DURATION = Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION;
const std::string AGGRESSIVE = Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE;
const std::string DELAY_EXTENDED = Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED;
const std::string DELAY_OPTIONS = "\nAvailable options are:\n   0 = disabled | [1..30] secs\n\n";
const std::string DELAY_EXPECTED_LINE = "\nExpecting \"surfacescandelay=0|1..30|?\"\n\n";
const std::string DELAY_EXPECTED = "\nError: Expecting \"surfacescandelay=0|1..30|?\"\n\n";
using TestSupport::UNSUPPORTED;

std::string missingSchedule(const std::string& schedule)
{
    return "\nError: The following schedule is missing a parameter: " + schedule + "\n\n";
}

class PriorityScanTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        publish(*model->c1, PRIORITY.c_str(), LOW);
        publish(*model->c1, DELAY.c_str(), "5");
        offer(model->c1, PARAMETERS);
    }
};

struct PriorityCase {
    const char* title;
    CLI_HELPERS::ParameterList parameters;
    std::string output;
    Pairs sent;  // the one write's arguments; none when nothing is written
};

TEST_F(PriorityScanTest, PriorityDelayAndScheduleGoInOneWrite)
{
    const std::string TUESDAY_START = Controller::ATTR_NAME_TUESDAY_SCHEDULE_START;
    const std::string TUESDAY_DURATION = Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION;
    const std::string SUNDAY_START = Controller::ATTR_NAME_SUNDAY_SCHEDULE_START;
    const std::string SUNDAY_DURATION = Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION;
    const PriorityCase cases[] = {
        {"all three",
         {{"surfacescanpriority", "high"}, {"surfacescandelay", "7"}, {"surfacescanschedule", "M:4:3,T:5:2"}},
         "",
         {{PRIORITY, HIGH}, {DELAY, "7"}, {MONDAY_START, "4"}, {MONDAY_DURATION, "3"}, {TUESDAY_START, "5"},
          {TUESDAY_DURATION, "2"}}},
        {"the schedule alone keeps priority and delay; hours out of range are corrected",
         {{"surfacescanschedule", "M:25:30,SU:23:24"}},
         "",
         {{PRIORITY, LOW}, {DELAY, "5"}, {MONDAY_START, "0"}, {MONDAY_DURATION, "24"}, {SUNDAY_START, "23"},
          {SUNDAY_DURATION, "24"}}},
        {"idle takes a delay, no schedule; 0 becomes 3",
         {{"surfacescanpriority", "idle"}, {"surfacescandelay", "0"}, {"surfacescanschedule", "M:"}},
         "",
         {{PRIORITY, IDLE}, {DELAY, "3"}}},
        {"the longest delay", {{"surfacescanpriority", "idle"}, {"surfacescandelay", "30"}}, "", {{PRIORITY, IDLE}, {DELAY, "30"}}},
        {"disabled takes neither", {{"surfacescanpriority", "disabled"}, {"surfacescandelay", "45"}}, "", {{PRIORITY, DISABLED}}},
        {"an unknown priority keeps the current one",
         {{"surfacescanpriority", "fast"}, {"surfacescandelay", "10"}, {"surfacescanschedule", "W:1:1"}},
         "",
         {{PRIORITY, LOW},
          {DELAY, "10"},
          {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START, "1"},
          {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION, "1"}}},
        {"a day that is no day code names no attribute",
         {{"surfacescanpriority", "low"}, {"surfacescanschedule", "X:1:2"}},
         "",
         {{PRIORITY, LOW}, {DELAY, "5"}, {"", "1"}, {"", "2"}}},
        {"a mode has no meaning here and is left alone",
         {{"surfacescanmode", "idle"}, {"surfacescanschedule", "F:1:1"}},
         "",
         {{PRIORITY, LOW},
          {DELAY, "5"},
          {Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, "1"},
          {Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION, "1"}}},
        {"an active priority without a schedule", {{"surfacescanpriority", "high"}}, missingSchedule(""), {}},
        {"two fields", {{"surfacescanpriority", "high"}, {"surfacescanschedule", "M:4"}}, missingSchedule("M:4"), {}},
        {"four fields", {{"surfacescanpriority", "high"}, {"surfacescanschedule", "M:4:3:1"}}, missingSchedule("M:4:3:1"), {}},
        {"a trailing comma", {{"surfacescanpriority", "high"}, {"surfacescanschedule", "M:4:3,"}}, missingSchedule("M:4:3,"), {}},
        {"a delay above 30", {{"surfacescanpriority", "high"}, {"surfacescandelay", "45"}}, DELAY_EXPECTED, {}},
        // Large numbers are not read round into the range.
        {"a delay that would wrap to 30", {{"surfacescanpriority", "idle"}, {"surfacescandelay", "65566"}}, DELAY_EXPECTED, {}},
        {"hours that would wrap to valid ones",
         {{"surfacescanpriority", "low"}, {"surfacescanschedule", "M:260:281"}},
         "",
         {{PRIORITY, LOW}, {DELAY, "5"}, {MONDAY_START, "0"}, {MONDAY_DURATION, "24"}}},
        {"priority query", {{"surfacescanpriority", "?"}, {"surfacescandelay", "45"}},
         "\nsurfacescanpriority=[high|medium|low|idle|disabled]\n\n", {}},
        {"delay query", {{"surfacescanpriority", "idle"}, {"surfacescandelay", "?"}}, DELAY_EXPECTED_LINE, {}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1}, c.parameters), c.output);
        EXPECT_EQ(performs, c.sent.empty() ? PerformLog() : PerformLog({performed("c1", PARAMETERS, c.sent)}));
    }
}

TEST_F(PriorityScanTest, AScheduleQueryPrintsTheScheduleHelp)
{
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1}, {{"surfacescanpriority", "medium"}, {"surfacescanschedule", "?"}}),
              "\nsurfacescanschedule=[[DAY:START:DURATION],]*\n\nwhere DAY=[SU|M|T|W|TH|F|SA]\n"
              "where START=[0-23] indicating the hour of the day to start,\n\t0 = 12AM\n\t12 = 12PM\n"
              "where DURATION=[0-24] indicating the number of horus to run,\n\t0 = disabled\n\t24 = all day\n"
              "\ni.e. \"surfacescanschedule=M:4:3,T:4:3,W:4:3\" will update Monday, Tuesday,\n\tand Wednesday to run "
              "from 4AM for 3 hours.  Settings for the remaining\n\tdays will be unchanged in the controller.\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(PriorityScanTest, ACurrentDelayOfZeroIsWrittenAsThree)
{
    publish(*model->c1, DELAY.c_str(), "0");
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1}, {{"surfacescanpriority", "idle"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("c1", PARAMETERS, {{PRIORITY, IDLE}, {DELAY, "3"}})}));
}

// Only the first target device is written; the test of the path looks at a controller's
// storage system, the write goes to the controller itself.
TEST_F(PriorityScanTest, OnlyTheFirstTargetIsWritten)
{
    offer(model->r1, PARAMETERS);
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1, model->r1}, {{"surfacescanpriority", "disabled"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("c1", PARAMETERS, {{PRIORITY, DISABLED}})}));

    publish(*model->ss, PRIORITY.c_str(), HIGH);
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->r1}, {{"surfacescanpriority", "disabled"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("r1", PARAMETERS, {{PRIORITY, DISABLED}})}));
}

TEST_F(PriorityScanTest, AControllerWithoutTheOperationIsReported)
{
    publish(*model->ss, PRIORITY.c_str(), LOW);
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->r1}, {{"surfacescanpriority", "disabled"}}), UNSUPPORTED);
    EXPECT_TRUE(performs.empty());
}

// The mode-based controllers: c1 and, through its storage system, r1.
class ModeScanTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        offer(model->c1, PARAMETERS);
        offer(model->ss, PARAMETERS);
    }
};

struct ModeCase {
    const char* title;
    std::vector<DevicePtr> targets;
    CLI_HELPERS::ParameterList parameters;
    std::string output;
    PerformLog sent;
};

TEST_F(ModeScanTest, TheModeIsWrittenOnEveryControllerBeforeTheDelay)
{
    const std::string aggressive = Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE;
    const std::string gentle = Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE;
    const DevicePtr c1 = model->c1;
    const DevicePtr r1 = model->r1;
    const ModeCase cases[] = {
        {"high replaces the delay by 1, unscaled",
         {c1},
         {{"surfacescanmode", "high"}, {"surfacescandelay", "20"}},
         "",
         {performed("c1", PARAMETERS, {{AGGRESSIVE, aggressive}}), performed("c1", PARAMETERS, {{DELAY_EXTENDED, "1"}})}},
        {"disable writes the delay 0",
         {c1},
         {{"surfacescanmode", "disable"}},
         "",
         {performed("c1", PARAMETERS, {{AGGRESSIVE, gentle}}), performed("c1", PARAMETERS, {{DELAY_EXTENDED, "0"}})}},
        {"idle with a delay in tenths of a second",
         {c1, r1},
         {{"surfacescandelay", "4"}, {"surfacescanmode", "idle"}},
         "",
         {performed("c1", PARAMETERS, {{AGGRESSIVE, gentle}}), performed("ss", PARAMETERS, {{AGGRESSIVE, gentle}}),
          performed("c1", PARAMETERS, {{DELAY_EXTENDED, "40"}}), performed("ss", PARAMETERS, {{DELAY_EXTENDED, "40"}})}},
        {"every controller gets the same delay",
         {c1, r1},
         {{"surfacescandelay", "30"}},
         "",
         {performed("c1", PARAMETERS, {{DELAY_EXTENDED, "300"}}), performed("ss", PARAMETERS, {{DELAY_EXTENDED, "300"}})}},
        {"idle needs a delay",
         {c1},
         {{"surfacescanmode", "idle"}},
         "\n"
         "Error: When setting the surface scan mode to idle, a surface scan delay must\n"
         "       also be specified.\n"
         "\n",
         {}},
        {"an unknown mode", {c1}, {{"surfacescanmode", "fast"}, {"surfacescandelay", "5"}}, "\nError: Invalid parameters.\n\n", {}},
        {"mode query", {c1}, {{"surfacescanmode", "?"}}, "\nAvailable options are:\n   disable\n   idle\n   high\n\n", {}},
        {"mode query after a refused target",
         {model->ld1},
         {{"surfacescanmode", "?"}},
         "\nError: The specified target must be a controller.\n\n\nAvailable options are:\n   disable\n   idle\n   high\n\n",
         {}},
        {"a delay above 30 on each controller", {c1, r1}, {{"surfacescandelay", "31"}}, DELAY_EXPECTED + DELAY_EXPECTED, {}},
        {"a delay that is no number on each controller",
         {c1, r1},
         {{"surfacescandelay", "x"}},
         DELAY_EXPECTED + DELAY_EXPECTED,
         {}},
        // Only "0" itself is the zero delay; "00" is refused as no number.
        {"a zero written twice", {c1}, {{"surfacescandelay", "00"}}, DELAY_EXPECTED, {}},
        {"delay query", {c1}, {{"surfacescandelay", "?"}}, DELAY_OPTIONS, {}},
        {"a delay that would wrap to 5", {c1}, {{"surfacescandelay", "4294967301"}}, DELAY_EXPECTED, {}},
        // A delay that is not written leaves the mode unchanged as well.
        {"idle with a refused delay", {c1, r1}, {{"surfacescanmode", "idle"}, {"surfacescandelay", "x"}},
         DELAY_EXPECTED + DELAY_EXPECTED, {}},
        {"idle with a delay above 30", {c1}, {{"surfacescanmode", "idle"}, {"surfacescandelay", "31"}}, DELAY_EXPECTED, {}},
        {"idle with a delay query", {c1}, {{"surfacescanmode", "idle"}, {"surfacescandelay", "?"}}, DELAY_OPTIONS, {}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(call(Modify::handleSurfaceScan, c.targets, c.parameters), c.output);
        EXPECT_EQ(performs, c.sent);
    }
}

TEST_F(ModeScanTest, APriorityOrScheduleIsALeftoverHere)
{
    const std::string command = "ctrl slot=1 modify surfacescanpriority=high";
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1}, {{"surfacescanpriority", "high"}}, false, command),
              "\nCommand Line Entered: \n   " + command + "\n\nError: \"surfacescanpriority\"  See help for usage.\n\n");
    EXPECT_TRUE(performs.empty());
}

// A controller without the operation is reported once, by the delay that follows the mode;
// the next controller is still written.
TEST_F(ModeScanTest, AControllerWithoutTheOperationIsReportedOnce)
{
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->ld1, model->c1}, {{"surfacescandelay", "1"}}),
              "\nError: The specified target must be a controller.\n\n");
    EXPECT_EQ(call(Modify::handleSurfaceScan, {model->c1, model->a1}, {{"surfacescanmode", "high"}}), UNSUPPORTED);
    EXPECT_EQ(performs,
              PerformLog({performed("c1", PARAMETERS, {{AGGRESSIVE, Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE}}),
                          performed("c1", PARAMETERS, {{DELAY_EXTENDED, "1"}})}));
}

} // namespace
