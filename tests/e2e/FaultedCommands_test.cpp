#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultSweep.h"
#include "FaultyMachine.h"
#include "MachineFileChanges.h"
#include "StovaneProcess.h"

// Every controller and SCSI command that a write sends on the sample machines, faulted in turn
// with each kind of fault. The commands are those a healthy run sends, as the machine's command
// record notes them. A write then either makes exactly the change of the healthy run with exit
// 0, or exits non-zero with a message and leaves the machine file byte for byte as it was. A
// healthy write changes only what it was asked to.
namespace {

using namespace E2E::Sweep;
using E2E::FaultyMachine;
using E2E::RunResult;
using nlohmann::json;

// The commands by which the controller reads and writes the blocks of a logical drive: the disk
// signature a create writes through them is not part of what the create reports, so a create
// whose signature could not be written still ends with exit 0, without it.
bool carriesBlocks(const SentCommand& command)
{
    static const std::set<std::string> legacy = {"0x20", "0x30"};
    static const std::set<std::string> scsi = {"0x28", "0x2A", "0x88", "0x8A"};
    return command.field == "controllerCommand" ? legacy.contains(command.opcode) : scsi.contains(command.opcode);
}

// A create that made its logical drive and then could not set the drive's array accelerator
// says so, naming the drive, and the machine keeps the drive: the controller made it; the
// accelerator and the disk signature, which come after, are not set.
constexpr char CREATED_BUT[] = "The command created logicaldrive ";

// A write, the controller whose commands it faults, the fields of the machine file it may change
// (JSON pointers; a field's own fields with it), what the machine is set to first, and the
// fields then set by hand for what no command sets (the settings of a controller without
// configuration).
struct WriteCase {
    const char* name;
    const char* machine;
    const char* command;
    unsigned controller;
    std::vector<std::string> changes;
    const char* setup = "";
    std::vector<std::pair<std::string, json>> fields = {};
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.machine << ": " << c.command; }

// The controller settings among the case's changes: those that its write puts back to their
// defaults, as the deletion of a controller's last logical drive or array and a clear do before
// they delete anything, and the creation of its first logical drive after it.
std::vector<std::string> restoredSettings(const WriteCase& c)
{
    const std::string settings = "/controllers/" + std::to_string(c.controller) + "/tuning";
    std::vector<std::string> restored;
    std::copy_if(c.changes.begin(), c.changes.end(), std::back_inserter(restored),
                 [&](const std::string& change) { return isWithin(change, {settings}); });
    return restored;
}

// The one exception of those writes: a step after the restore of the defaults, or one of its
// own steps, may fail, and nothing is rolled back. Each restored setting of `made` that holds
// its value in `from` takes its value in `to`, so that only the rest of the file is compared.
json withSettingsOf(json made, const json& from, const json& to, const std::vector<std::string>& settings)
{
    const json madeFields = made.flatten();
    const json fromFields = from.flatten();
    const json toFields = to.flatten();
    for (const auto& field : madeFields.items()) {
        if (isWithin(field.key(), settings) && fromFields.value(field.key(), json()) == field.value() &&
            toFields.contains(field.key()))
            made[json::json_pointer(field.key())] = toFields[field.key()];
    }
    return made;
}

// Empty when the faulted run of a write keeps the property; else what went wrong.
std::string writeProblem(const WriteCase& c, const json& prepared, const json& healthyAfter, const FaultyMachine& machine,
                         const RunResult& faulted, const SentCommand& command)
{
    const std::string exit = "exit " + std::to_string(faulted.status);
    const std::vector<std::string> restored = restoredSettings(c);
    json expected = healthyAfter;
    json made = comparable(E2E::contentOf(machine.file()));
    if (faulted.status != 0) {
        if (!splitMessages(faulted.output).said)
            return exit + " without a message";
        if (machine.unchanged())
            return "";
        if (E2E::contains(faulted.output, CREATED_BUT)) {
            for (const char* unset : {"arrayAccelerator", "blocks"}) {
                expected = withoutLogicalDriveMember(expected, unset);
                made = withoutLogicalDriveMember(made, unset);
            }
            made = withSettingsOf(made, prepared, expected, restored);
        } else if (!restored.empty()) {
            expected = prepared;
            made = withSettingsOf(made, healthyAfter, prepared, restored);
        } else {
            return exit + " with the machine file changed";
        }
    }
    if (carriesBlocks(command)) {
        expected = withoutLogicalDriveMember(expected, "blocks");
        made = withoutLogicalDriveMember(made, "blocks");
    }
    const std::vector<std::string> other = changedBeyond(expected, made, {});
    if (other.empty())
        return "";
    std::string fields;
    for (const std::string& field : other)
        fields += "\n  " + field;
    return exit + " with a machine file other than the healthy run's:" + fields;
}

// The healthy run of a write on a copy of its prepared machine, with what it sent and the
// machine it left as the simulated platform writes it.
struct HealthyWrite {
    RecordedRun run;
    json after;
};

HealthyWrite healthyWrite(const WriteCase& c)
{
    RecordedRun run = recordedRun(c);
    json after = comparable(run.file);
    return {std::move(run), std::move(after)};
}

class HealthyWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HealthyWrites, ChangeOnlyWhatTheyWereAskedTo)
{
    const WriteCase& c = GetParam();
    const HealthyWrite healthy = healthyWrite(c);
    ASSERT_EQ(healthy.run.result.status, 0) << healthy.run.result.output;
    const json before = comparable(healthy.run.prepared);
    ASSERT_NE(before, healthy.after) << c.command << " changed nothing";
    EXPECT_EQ(changedBeyond(before, healthy.after, c.changes), std::vector<std::string>())
        << c.command << " changed fields it was not asked to";
}

// Each case with each kind of fault is a test of its own, so that they run side by side.
class FaultedWrites : public ::testing::TestWithParam<std::tuple<WriteCase, FaultKind>> {};

TEST_P(FaultedWrites, MakeTheHealthyChangeOrChangeNothing)
{
    const auto& [c, kind] = GetParam();
    const HealthyWrite healthy = healthyWrite(c);
    ASSERT_EQ(healthy.run.result.status, 0) << healthy.run.result.output;
    std::size_t faulted = 0;
    for (const SentCommand& command : healthy.run.sent) {
        if (command.unit != std::to_string(c.controller) || !meets(kind, command))
            continue;
        const FaultyMachine machine = preparedCopy(c, healthy.run.prepared, faultOn(command, kind));
        const RunResult run = machine.stovane(c.command);
        EXPECT_EQ(writeProblem(c, comparable(healthy.run.prepared), healthy.after, machine, run, command), "")
            << nameOf(command) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
        ++faulted;
    }
    EXPECT_GT(faulted, 0u) << "the healthy run sent controller " << c.controller << " nothing";
}

// Slot 4 is controller 1 of the demo machine, slot 2 controller 0, the storage system controller 2.
// Each controller's settings are first set away from their defaults, so that a change that puts
// one back shows.
const char SLOT_4_SETTINGS[] = "ctrl slot=4 modify expandpriority=high;ctrl slot=4 modify rebuildpriority=medium";
const char SLOT_2_SETTINGS[] = "ctrl slot=2 modify expandpriority=medium;ctrl slot=2 modify rebuildpriority=high";
const char STORAGE_SYSTEM_SETTINGS[] =
    "ctrl csn=2S6520B123 modify expandpriority=high;ctrl csn=2S6520B123 modify rebuildpriority=low";
const char SMALL_SETTINGS[] = "ctrl slot=1 modify expandpriority=high";

std::vector<WriteCase> writeCases()
{
    return {
        {"Slot4RebuildPriority", "demo.json", "ctrl slot=4 modify rebuildpriority=high", 1,
         {"/controllers/1/tuning/rebuildPriority"}, SLOT_4_SETTINGS},
        {"Slot4ArrayAccelerator", "demo.json", "ctrl slot=4 ld 1 modify arrayaccelerator=disable", 1,
         {"/controllers/1/arrays/0/logicalDrives/0/arrayAccelerator"}, SLOT_4_SETTINGS},
        {"Slot4Create", "demo.json", "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", 1,
         {"/controllers/1/arrays/2"}, SLOT_4_SETTINGS},
        {"Slot4AddSpare", "demo.json", "ctrl slot=4 array A add spares=2E:1:3", 1, {"/controllers/1/arrays/0"},
         SLOT_4_SETTINGS},
        {"Slot4DeleteLogicalDrive", "demo.json", "ctrl slot=4 ld 2 delete forced", 1, {"/controllers/1/arrays/1"},
         SLOT_4_SETTINGS},
        {"Slot2DeleteLogicalDrive", "demo.json", "ctrl slot=2 ld 2 delete forced", 0,
         {"/controllers/0/arrays/0/logicalDrives/1"}, SLOT_2_SETTINGS},
        {"Slot2ExpandPriority", "demo.json", "ctrl slot=2 modify expandpriority=high", 0,
         {"/controllers/0/tuning/expandPriority"}, SLOT_2_SETTINGS},
        {"Slot2RemoveSpare", "demo.json", "ctrl slot=2 array A remove spares=1:4 forced", 0, {"/controllers/0/arrays/0"},
         SLOT_2_SETTINGS},
        {"StorageSystemRebuildPriority", "demo.json", "ctrl csn=2S6520B123 modify rebuildpriority=high", 2,
         {"/controllers/2/tuning/rebuildPriority"}, STORAGE_SYSTEM_SETTINGS},
        // The demo's storage system has no battery: once its cache record is written, the whole
        // cache serves reads.
        {"StorageSystemArrayAccelerator", "demo.json", "ctrl csn=2S6520B123 ld 1 modify arrayaccelerator=disable", 2,
         {"/controllers/2/arrays/0/logicalDrives/0/arrayAccelerator", "/controllers/2/cache/readPercent",
          "/controllers/2/cache/writePercent"},
         STORAGE_SYSTEM_SETTINGS},
        {"StorageSystemCreate", "demo.json", "ctrl csn=2S6520B123 array A create type=ld size=1000", 2,
         {"/controllers/2/arrays/0/logicalDrives/1"}, STORAGE_SYSTEM_SETTINGS},
        // The storage system's only logical drive, its last array and its clear: the controller's
        // settings go back to their defaults before anything is deleted.
        {"StorageSystemDeleteLogicalDrive", "demo.json", "ctrl csn=2S6520B123 ld 1 delete forced", 2,
         {"/controllers/2/arrays", "/controllers/2/tuning"}, STORAGE_SYSTEM_SETTINGS},
        {"StorageSystemDeleteArray", "demo.json", "ctrl csn=2S6520B123 array A delete forced", 2,
         {"/controllers/2/arrays", "/controllers/2/tuning"}, STORAGE_SYSTEM_SETTINGS},
        {"StorageSystemClear", "demo.json", "ctrl csn=2S6520B123 delete forced", 2,
         {"/controllers/2/arrays", "/controllers/2/tuning"}, STORAGE_SYSTEM_SETTINGS},
        // The first logical drive of a controller without configuration brings the defaults back
        // after it is made.
        {"StorageSystemCreateFirst", "demo.json", "ctrl csn=2S6520B123 create type=ld drives=1E:1:1,1E:1:2 raid=1", 2,
         {"/controllers/2/arrays", "/controllers/2/tuning"}, "ctrl csn=2S6520B123 ld 1 delete forced",
         {{"/controllers/2/tuning/rebuildPriority", "high"}, {"/controllers/2/tuning/postPromptTimeout", 30}}},
        {"Slot2Clear", "demo.json", "ctrl slot=2 delete forced", 0, {"/controllers/0/arrays", "/controllers/0/tuning"},
         SLOT_2_SETTINGS},
        {"Slot2DeleteArray", "demo.json", "ctrl slot=2 array B delete forced", 0, {"/controllers/0/arrays/1"},
         SLOT_2_SETTINGS},
        {"SmallRebuildPriority", "small.json", "ctrl slot=1 modify rebuildpriority=high", 0,
         {"/controllers/0/tuning/rebuildPriority"}, SMALL_SETTINGS},
    };
}

INSTANTIATE_TEST_SUITE_P(SampleMachines, HealthyWrites, ::testing::ValuesIn(writeCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(SampleMachines, FaultedWrites,
                         ::testing::Combine(::testing::ValuesIn(writeCases()), ::testing::ValuesIn(FAULT_KINDS)),
                         [](const ::testing::TestParamInfo<std::tuple<WriteCase, FaultKind>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).tag;
                         });


} // namespace
