// Commands that a controller leaves unanswered (an injected time-out of 30 seconds that passes
// on the machine's clock, so the run waits for nothing in real time): the command that reads
// or writes through them fails, says why, leaves the machine file byte for byte as it was, and
// pays the time-out once: the fault's record beside the machine file holds one line for each
// time the command was sent, with the seconds it hung.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "StovaneProcess.h"
#include "support/RefusalTexts.h"

namespace {

using E2E::contentOf;
using E2E::Launch;
using E2E::RunResult;

constexpr unsigned HANG_SECONDS = 30;
constexpr char RECORD[] = "hangs";

// A copy of a machine of machines/ with one time-out fault, in a folder of the test's own.
class HungMachine : public E2E::FaultyMachine {
public:
    HungMachine(const char* machine, int controller, const char* field, const char* command)
        : FaultyMachine({{{"kind", "timeout"},
                          {"controller", controller},
                          {field, command},
                          {"seconds", HANG_SECONDS},
                          {"clock", "machine"},
                          {"record", RECORD}}},
                        machine)
    {
    }

    // The seconds of each hang, in the order they came.
    std::vector<unsigned> hangs() const
    {
        std::vector<unsigned> seconds;
        std::istringstream record(contentOf(beside(RECORD)));
        for (unsigned hung = 0; record >> hung;)
            seconds.push_back(hung);
        return seconds;
    }
};

std::string unreadable(const std::string& selector)
{
    return "\nError: An error occurred when communicating to the controller specified by\n       \"" + selector +
           ".\" Check hardware and connections.\n\n";
}

std::string notDetected(const std::string& selector)
{
    return "\nError: The controller identified by \"" + selector + "\" was not detected.\n\n";
}

const std::string SLOT_2_UNREADABLE = unreadable("slot=2");
const std::string SLOT_4_UNREADABLE = unreadable("slot=4");
const std::string STORAGE_SYSTEM_UNREADABLE = unreadable("chassisserialnumber=2S6520B123");
// A controller that no longer identifies itself is not found by its slot, and the run says
// that a controller could not be identified.
const std::string SLOT_2_UNIDENTIFIED = notDetected("slot=2") + TestSupport::CONTROLLER_UNIDENTIFIED;
const std::string SLOT_4_UNIDENTIFIED = notDetected("slot=4") + TestSupport::CONTROLLER_UNIDENTIFIED;
// A storage system that does not tell which box it is has no target words of its own.
const std::string STORAGE_SYSTEM_UNIDENTIFIED =
    "\nError: The controller identified by \"chassisserialnumber=2S6520B123\" was not\n       detected.\n\n" +
    TestSupport::CONTROLLER_UNIDENTIFIED;
// The small machine's controller whose INQUIRY goes unanswered is named by the slot the host
// gives it.
const std::string SLOT_1_UNREADABLE = unreadable("slot=1");
// The small machine's controller runs the firmware that the show warns about before it reports
// the controller it could not read.
const std::string SMALL_MACHINE_UNREADABLE =
    "\n"
    "FIRMWARE UPGRADE REQUIRED: A firmware update is recommended for this controller\n"
    "                           to prevent rare potential data write errors on a\n"
    "                           RAID 1 or RAID 1+0 volume in a scenario of\n"
    "                           concurrent background surface analysis and I/O write\n"
    "                           operations.  Refer to the customer advisory on this \n"
    "                           issue for the firmware versions that correct it.\n"
    "\n" +
    unreadable("slot=1");
using TestSupport::INCOMPLETE;

struct TimeoutCase {
    const char* name;
    const char* machine;
    int controller; // 0 is slot 2 on the demo, 1 slot 4, 2 the storage system; slot 1 on the small one
    const char* field;
    const char* command;
    const char* stovane;
    const std::string* expected;
    int status;
    unsigned sent;
};

const TimeoutCase CASES[] = {
    {"Slot4ConfigurationRecords", "demo.json", 1, "controllerCommand", "0x50", "ctrl slot=4 show config",
     &SLOT_4_UNREADABLE, 1, 1},
    {"Slot4ConfigurationRecordsTwiceInOneRun", "demo.json", 1, "controllerCommand", "0x50",
     "ctrl slot=4 show config; ctrl slot=4 show config", &SLOT_4_UNREADABLE, 1, 1},
    {"Slot4Identify", "demo.json", 1, "controllerCommand", "0x11", "ctrl slot=4 show config", &SLOT_4_UNIDENTIFIED, 1, 1},
    {"Slot4ControllerParameters", "demo.json", 1, "controllerCommand", "0x64", "ctrl slot=4 show config",
     &SLOT_4_UNIDENTIFIED, 1, 1},
    {"Slot4Inquiry", "demo.json", 1, "scsiCommand", "0x12", "ctrl slot=4 show config", &SLOT_4_UNIDENTIFIED, 1, 1},
    {"Slot4SubsystemInformation", "demo.json", 1, "controllerCommand", "0x66", "ctrl slot=4 show config",
     &SLOT_4_UNREADABLE, 1, 1},
    {"Slot2ConfigurationRecords", "demo.json", 0, "controllerCommand", "0x50", "ctrl slot=2 show config",
     &SLOT_2_UNREADABLE, 1, 1},
    {"Slot2Identify", "demo.json", 0, "controllerCommand", "0x11", "ctrl slot=2 show config", &SLOT_2_UNIDENTIFIED, 1, 1},
    {"StorageSystemIdentify", "demo.json", 2, "controllerCommand", "0x11", "ctrl csn=2S6520B123 show config",
     &STORAGE_SYSTEM_UNREADABLE, 1, 1},
    {"StorageSystemConfigurationRecords", "demo.json", 2, "controllerCommand", "0x50", "ctrl csn=2S6520B123 show config",
     &STORAGE_SYSTEM_UNREADABLE, 1, 1},
    {"SmallMachineAllControllers", "small.json", 0, "controllerCommand", "0x50", "ctrl all show config",
     &SMALL_MACHINE_UNREADABLE, 1, 1},
    {"Slot4SettingWrite", "demo.json", 1, "controllerCommand", "0x63", "ctrl slot=4 modify rebuildpriority=high",
     &INCOMPLETE, 1, 1},
    {"Slot4SettingAfterUnreadConfiguration", "demo.json", 1, "controllerCommand", "0x50",
     "ctrl slot=4 modify rebuildpriority=high", &SLOT_4_UNREADABLE, 1, 1},
    {"Slot4CreateWrite", "demo.json", 1, "controllerCommand", "0x51",
     "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", &INCOMPLETE, 1, 1},
    {"Slot2Inquiry", "demo.json", 0, "scsiCommand", "0x12", "ctrl slot=2 show config", &SLOT_2_UNIDENTIFIED, 1, 1},
    {"Slot2InquiryTwiceInOneRun", "demo.json", 0, "scsiCommand", "0x12",
     "ctrl slot=2 show config; ctrl slot=2 show config", &SLOT_2_UNIDENTIFIED, 1, 1},
    {"StorageSystemInquiry", "demo.json", 2, "scsiCommand", "0x12", "ctrl csn=2S6520B123 show config",
     &STORAGE_SYSTEM_UNIDENTIFIED, 1, 1},
    {"StorageSystemSubsystemInformation", "demo.json", 2, "controllerCommand", "0x66", "ctrl csn=2S6520B123 show config",
     &STORAGE_SYSTEM_UNIDENTIFIED, 1, 1},
    {"StorageSystemSubsystemInformationOnACreate", "demo.json", 2, "controllerCommand", "0x66",
     "ctrl csn=2S6520B123 array A create type=ld size=1000", &STORAGE_SYSTEM_UNIDENTIFIED, 1, 1},
    {"SmallMachineInquiry", "small.json", 0, "scsiCommand", "0x12", "ctrl all show config", &SLOT_1_UNREADABLE, 1, 1},
};

void PrintTo(const TimeoutCase& c, std::ostream* out) { *out << c.name; }

class TimeoutFault : public ::testing::TestWithParam<TimeoutCase> {};

// Before, each read of the same command waited out the time-out again: the configuration
// records of slot 4 once per logical-drive number (280 s and more for 3-second hangs), the
// identify of the storage system fourteen times.
TEST_P(TimeoutFault, FailsOnceReportedAndChangesNothing)
{
    const TimeoutCase& c = GetParam();
    const HungMachine machine(c.machine, c.controller, c.field, c.command);
    const RunResult result = machine.stovane(c.stovane);
    EXPECT_EQ(result.output, *c.expected);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(machine.unchanged());
    const std::vector<unsigned> hangs = machine.hangs();
    EXPECT_EQ(hangs.size(), c.sent);
    EXPECT_EQ(std::accumulate(hangs.begin(), hangs.end(), 0u), c.sent * HANG_SECONDS);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutFault, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<TimeoutCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct ElsewhereCase {
    const char* name;
    const char* stovane;
};

// Commands on the storage system while the controller in slot 2 leaves its INQUIRY unanswered.
const ElsewhereCase ELSEWHERE_CASES[] = {
    {"ShowConfig", "ctrl csn=2S6520B123 show config"},
    {"ShowConfigTwiceInOneRun", "ctrl csn=2S6520B123 show config; ctrl csn=2S6520B123 show config"},
    {"Create", "ctrl csn=2S6520B123 array A create type=ld size=1000"},
};

void PrintTo(const ElsewhereCase& c, std::ostream* out) { *out << c.name; }

class InquiryTimeoutElsewhere : public ::testing::TestWithParam<ElsewhereCase> {};

// The controllers without the signatures their new logical drives take from the clock, which the
// hangs move on.
nlohmann::json withoutSignatures(nlohmann::json controllers)
{
    for (nlohmann::json& controller : controllers)
        for (nlohmann::json& array : controller["arrays"])
            for (nlohmann::json& logicalDrive : array["logicalDrives"])
                if (logicalDrive.contains("record"))
                    logicalDrive["record"].erase("signature");
    return controllers;
}

// Before, a 3 s hang of that INQUIRY was paid 13 to 19 times by a create on the storage system
// (39 to 57 s), and 5 to 7 times by its show config: every discovery and every search for a
// logical drive's disk sent it again. Now it is paid once at the controller and once at each of
// the disks of its three logical drives, which the search for the storage system's disk asks;
// the command that does not need the controller runs as it does without the fault.
TEST_P(InquiryTimeoutElsewhere, IsPaidOnceAtEachUnitOfTheController)
{
    const ElsewhereCase& c = GetParam();
    const E2E::FaultyMachine healthy(nlohmann::json::array());
    const RunResult expected = healthy.stovane(c.stovane);
    const HungMachine machine("demo.json", 0, "scsiCommand", "0x12");
    const RunResult result = machine.stovane(c.stovane);
    EXPECT_EQ(result.output, expected.output);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(withoutSignatures(machine.machine()["controllers"]), withoutSignatures(healthy.machine()["controllers"]));
    constexpr unsigned UNITS = 4;
    const std::vector<unsigned> hangs = machine.hangs();
    EXPECT_EQ(hangs.size(), UNITS);
    EXPECT_EQ(std::accumulate(hangs.begin(), hangs.end(), 0u), UNITS * HANG_SECONDS);
}

INSTANTIATE_TEST_SUITE_P(Cases, InquiryTimeoutElsewhere, ::testing::ValuesIn(ELSEWHERE_CASES),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// A time-out holds for what the user gave at once: each line of the shell sends the command
// again, since the controller may answer by then, and pays the time-out once.
TEST(TimeoutFaultAtTheShell, EachLineSendsTheCommandAgainAndPaysItOnce)
{
    const HungMachine machine("demo.json", 1, "controllerCommand", "0x50");
    const std::vector<unsigned> beforeAnyLine = [&] {
        E2E::run(Launch{{"-nocmdlinehistory"}, {"REVEVAD_SIMULATION=" + machine.file()}}, "exit\n");
        return machine.hangs();
    }();
    const RunResult result = E2E::run(Launch{{"-nocmdlinehistory"}, {"REVEVAD_SIMULATION=" + machine.file()}},
                                      "ctrl slot=4 show config\nctrl slot=4 show config\nexit\n");
    EXPECT_EQ(occurrences(result.output, SLOT_4_UNREADABLE), 2u) << result.output;
    EXPECT_TRUE(machine.unchanged());
    EXPECT_EQ(machine.hangs().size(), 2 * beforeAnyLine.size() + 2);
}

} // namespace
