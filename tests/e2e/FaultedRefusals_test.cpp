#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultSweep.h"
#include "FaultyMachine.h"
#include "MachineFileChanges.h"
#include "ReportJudgement.h"
#include "StovaneProcess.h"

// Every change that a healthy run refuses, or leaves undone, on the sample machines, with the
// commands it sends to the controller faulted in turn by the kinds of fault, sampled as the
// sample machines' reads are. The commands are those the healthy run sends, as the machine's
// command record notes them. A fault never turns a refusal into a change: the machine file stays
// byte for byte as it was, and a refusal still exits non-zero.
namespace {

using namespace E2E::Sweep;
using E2E::FaultyMachine;
using E2E::RunResult;
using nlohmann::json;

// A change the healthy run refuses or leaves undone, the controller whose commands it faults,
// what the machine is set to first, the fields then set by hand, and the case's place in the
// table: each case's turn of the commands and kinds begins one place after the case before it,
// so that the cases of one controller, which send it much the same commands, between them meet
// each command with each kind.
struct RefusalCase {
    const char* name;
    std::string machine; // a file of machines/, or a full path
    const char* command;
    unsigned controller;
    const char* setup = "";
    std::vector<std::pair<std::string, json>> fields = {};
    std::size_t place = 0;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.command; }

class HealthyRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The case is one: the healthy run refuses the change, or leaves it undone for the controller's
// cache, and changes nothing but what the driver may change when it starts: it registers the
// disks of logical drives the operating system does not have yet (their `visible`).
TEST_P(HealthyRefusals, ChangeNothing)
{
    const RefusalCase& c = GetParam();
    const RecordedRun healthy = recordedRun(c);
    EXPECT_TRUE(healthy.result.status != 0 || E2E::contains(healthy.result.output, CACHE_PROBLEM))
        << c.command << " was not refused:\n" << healthy.result.output;
    const json before = withoutLogicalDriveMember(comparable(healthy.prepared), "visible");
    const json after = withoutLogicalDriveMember(comparable(healthy.file), "visible");
    EXPECT_EQ(changedBeyond(before, after, {}), std::vector<std::string>()) << c.command << " changed the machine file";
}

// Empty when the faulted run keeps the refusal; else what went wrong. A run that left the file
// as it was keeps it; one whose healthy run registered disks may register the same.
std::string refusalProblem(const RecordedRun& healthy, const json& healthyMachine, const FaultyMachine& machine,
                           const RunResult& faulted)
{
    const bool refusalLost = healthy.result.status != 0 && faulted.status == 0;
    const std::string exit = refusalLost ? "exit 0 where the healthy run refused" : "";
    if (machine.unchanged() || (!healthy.unchanged && machineOf(machine) == healthyMachine))
        return exit;
    std::string fields;
    for (const std::string& field :
         changedBeyond(comparable(healthy.prepared), comparable(E2E::contentOf(machine.file())), {}))
        fields += "\n  " + field;
    return exit + (exit.empty() ? "" : ", and ") + "the machine file changed:" + fields;
}

// Each case is a test of its own with every kind of fault, so that they share the healthy run.
class FaultedRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FaultedRefusals, StayRefused)
{
    const RefusalCase& c = GetParam();
    const RecordedRun healthy = recordedRun(c);
    const json healthyMachine = machineOf(healthy.file);
    std::size_t faulted = 0;
    for (const FaultKind& kind : FAULT_KINDS) {
        std::size_t met = 0; // of the commands the kind can meet
        for (const SentCommand& command : healthy.sent) {
            if (command.unit != std::to_string(c.controller) || !meets(kind, command) ||
                !meetsInTurn(c.place + met++, kind, SAMPLE_STRIDE))
                continue;
            const FaultyMachine machine = preparedCopy(c, healthy.prepared, faultOn(command, kind));
            const RunResult run = machine.stovane(c.command);
            EXPECT_EQ(refusalProblem(healthy, healthyMachine, machine, run), "")
                << nameOf(command) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
            ++faulted;
        }
    }
    EXPECT_GT(faulted, 0u) << "the healthy run sent controller " << c.controller << " nothing";
}

std::string sampleMachine(const char* name) { return std::string(STOVANE_SAMPLE_MACHINES) + "/" + name; }

// A partition mounted on a logical drive that the operating system has.
const json MOUNTED = json::array({{{"size", "10 GB"}, {"mountPoint", "/data"}}});
const std::vector<std::pair<std::string, json>> SLOT_6_MOUNTED = {
    {"/controllers/1/arrays/0/logicalDrives/0/visible", true},
    {"/controllers/1/arrays/0/logicalDrives/0/partitions", MOUNTED}};

std::vector<RefusalCase> refusalCases()
{
    const std::string olderFamily = sampleMachine("older-family.json");
    const std::string hypervisor = sampleMachine("hypervisor.json");
    std::vector<RefusalCase> cases = {
        // A mounted logical drive, its array and its controller's configuration on each driver
        // path: slot 4 of the demo on the block driver, which names the disk by its place; slot
        // 6 of the older family on SCSI generic and slot 2 of the hypervisor, which find the disk
        // by the logical drive's identification.
        {"BlockDriverMountedLogicalDrive", "demo.json", "ctrl slot=4 ld 1 delete forced", 1},
        {"BlockDriverArrayOfAMountedDrive", "demo.json", "ctrl slot=4 array A delete forced", 1},
        {"BlockDriverClearOfAMountedDrive", "demo.json", "ctrl slot=4 delete forced", 1},
        {"ScsiGenericMountedLogicalDrive", olderFamily, "ctrl slot=6 ld 1 delete forced", 1, "", SLOT_6_MOUNTED},
        {"ScsiGenericArrayOfAMountedDrive", olderFamily, "ctrl slot=6 array A delete forced", 1, "", SLOT_6_MOUNTED},
        {"ScsiGenericClearOfAMountedDrive", olderFamily, "ctrl slot=6 delete forced", 1, "", SLOT_6_MOUNTED},
        {"HypervisorMountedLogicalDrive", hypervisor, "ctrl slot=2 ld 1 delete forced", 0},
        {"HypervisorArrayOfAMountedDrive", hypervisor, "ctrl slot=2 array A delete forced", 0},
        {"HypervisorClearOfAMountedDrive", hypervisor, "ctrl slot=2 delete forced", 0},
        // A logical drive that is not the last of its array; the last of an array being
        // transformed.
        {"NotTheLastLogicalDrive", "demo.json", "ctrl slot=2 ld 1 delete forced", 0},
        {"LogicalDriveOfATransformingArray", sampleMachine("sas-conditions.json"), "ctrl slot=3 ld 4 delete forced", 2},
        // Slot 7 of the older family, whose cache is disabled for good: every change is held back.
        {"HeldBackCreate", olderFamily, "ctrl slot=7 create type=ld drives=1:0 raid=0", 2},
        {"HeldBackControllerSetting", olderFamily, "ctrl slot=7 modify rebuildpriority=high", 2},
        {"HeldBackClear", olderFamily, "ctrl slot=7 delete forced", 2},
        {"HeldBackDriveLight", olderFamily, "ctrl slot=7 pd 1:0 modify led=on", 2},
        // The storage system's configuration lock held by another host.
        {"LockedStorageSystem", "demo.json", "ctrl csn=2S6520B123 modify rebuildpriority=high", 2, "",
         {{"/controllers/2/configurationLock", "another host"}}},
        // Spares that cannot be added: to an array being rebuilt, to an array of one drive, of
        // another drive type, a failed data drive of another array.
        {"SpareOfATransformingArray", "demo.json", "ctrl slot=2 array B add spares=1:5", 0},
        {"SpareOfAOneDriveArray", "demo.json", "ctrl slot=4 array B add spares=2E:1:3", 1},
        {"SpareOfAnotherDriveType", "demo.json", "ctrl slot=4 array A add spares=2E:1:1", 1},
        {"SpareThatIsAFailedDataDrive", "demo.json", "ctrl slot=2 array A add spares=1:7", 0},
        // A RAID level the drives cannot hold, fewer drives than the array's level needs, a
        // refresh of an array with a failed data drive, an erase the controller does not support.
        {"RaidLevelTheDrivesCannotHold", "demo.json", "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=5", 1},
        {"FewerDrivesThanTheLevelNeeds", "demo.json", "ctrl slot=4 array A modify drives=2E:1:1 forced", 1},
        {"RefreshWithAFailedDataDrive", "demo.json", "ctrl slot=2 array B modify ldrefresh", 0},
        {"EraseNotSupported", "demo.json", "ctrl slot=2 pd 1:5 modify erase", 0},
    };
    for (std::size_t place = 0; place < cases.size(); ++place)
        cases[place].place = place;
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(SampleMachines, HealthyRefusals, ::testing::ValuesIn(refusalCases()), caseName);
INSTANTIATE_TEST_SUITE_P(SampleMachines, FaultedRefusals, ::testing::ValuesIn(refusalCases()), caseName);

} // namespace
