#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "StovaneProcess.h"
#include "support/TempDirectory.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"

// Every controller and SCSI command that a command sends on the sample machines, faulted in turn
// with each kind of fault. The commands are those a healthy run sends, as the machine's command
// record notes them. A read then either prints what the healthy run prints with exit 0, or exits
// non-zero with a message and shows nothing it did not read whole; a write either makes exactly
// the change of the healthy run with exit 0, or exits non-zero with a message and leaves the
// machine file byte for byte as it was. A healthy write changes only what it was asked to.
namespace {

using E2E::FaultyMachine;
using E2E::RunResult;
using nlohmann::json;
using TestSupport::linesOf;

const char COMMAND_RECORD[] = "sent.txt";

// One command as the command record and a fault name it: sent to a controller, or to an
// adapter's device (then `device` holds its name).
struct SentCommand {
    unsigned controller = 0;
    std::string device;
    std::string field; // "controllerCommand" or "scsiCommand"
    std::string opcode;
    bool operator<(const SentCommand& other) const
    {
        return std::tie(controller, device, field, opcode) < std::tie(other.controller, other.device, other.field, other.opcode);
    }
};

std::string nameOf(const SentCommand& command)
{
    const char* kind = command.field == "scsiCommand" ? "SCSI command " : "controller command ";
    const std::string unit = command.device.empty() ? "controller " + std::to_string(command.controller) : command.device;
    return unit + " " + kind + command.opcode;
}

// Whether the command went to the controller of that index.
bool sentToController(const SentCommand& command, unsigned controller)
{
    return command.device.empty() && command.controller == controller;
}

// The kinds of fault each command meets in turn: refused, cut short at several lengths, with
// its bytes changed, and unanswered (on the machine's clock, so the run does not wait).
struct FaultKind {
    const char* name;
    const char* tag; // its part of a test's name
    json fields;
};

const FaultKind FAULT_KINDS[] = {
    {"refused", "Refused", {{"kind", "status"}, {"commandStatus", 4}}},
    {"cut to 0 bytes", "CutTo0", {{"kind", "short"}, {"length", 0}}},
    {"cut to 8 bytes", "CutTo8", {{"kind", "short"}, {"length", 8}}},
    {"cut to 64 bytes", "CutTo64", {{"kind", "short"}, {"length", 64}}},
    {"cut to 256 bytes", "CutTo256", {{"kind", "short"}, {"length", 256}}},
    {"garbled", "Garbled", {{"kind", "garbled"}}},
    {"timed out", "TimedOut", {{"kind", "timeout"}, {"seconds", 2}, {"clock", "machine"}}},
};

void PrintTo(const FaultKind& kind, std::ostream* out) { *out << kind.name; }

bool isRefusal(const FaultKind& kind) { return kind.fields["kind"] == "status"; }
bool isUnanswered(const FaultKind& kind) { return kind.fields["kind"] == "timeout"; }

json faultOn(const SentCommand& command, const FaultKind& kind)
{
    json fault = kind.fields;
    if (command.device.empty())
        fault["controller"] = command.controller;
    else
        fault["device"] = command.device;
    fault[command.field] = command.opcode;
    return json::array({fault});
}

// A run on a copy of the machine without faults, with what it sent.
struct HealthyRun {
    RunResult result;
    std::vector<SentCommand> sent;
};

// The commands of the record, each once, in the order first sent. A line names a controller by
// its index, a device by its name.
std::vector<SentCommand> recordedCommands(const std::string& record)
{
    std::vector<SentCommand> sent;
    std::set<SentCommand> seen;
    std::ifstream lines(record);
    std::string unit;
    SentCommand command;
    while (lines >> unit >> command.field >> command.opcode) {
        const bool index = std::all_of(unit.begin(), unit.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        command.controller = index ? static_cast<unsigned>(std::stoul(unit)) : 0;
        command.device = index ? std::string() : unit;
        if (seen.insert(command).second)
            sent.push_back(command);
    }
    return sent;
}

HealthyRun healthyRun(const std::string& machine, const std::string& command)
{
    const FaultyMachine copy(json::array(), machine, [](json& m) { m["commandRecord"] = COMMAND_RECORD; });
    HealthyRun healthy;
    healthy.result = copy.stovane(command);
    healthy.sent = recordedCommands(copy.beside(COMMAND_RECORD));
    return healthy;
}

std::string withoutTrailingBlanks(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The lines by which a run says what it could not do: an error with its wrapped lines, and the
// line under a device for each read it could not take. They count as the run's message.
struct Messages {
    bool said = false;
    std::vector<std::string> rest;
};

Messages splitMessages(const std::string& output)
{
    constexpr char ERROR_START[] = "Error: ";
    constexpr char ERROR_CONTINUATION[] = "       ";
    constexpr char UNREAD[] = "   Could not read the ";
    Messages split;
    bool inError = false;
    for (const std::string& line : linesOf(output)) {
        inError = line.starts_with(ERROR_START) || (inError && line.starts_with(ERROR_CONTINUATION));
        const bool unread = line.find(UNREAD) != std::string::npos;
        split.said = split.said || inError || unread;
        if (!inError && !unread && !withoutTrailingBlanks(line).empty())
            split.rest.push_back(line);
    }
    return split;
}

// What the program rightly infers from a failure and shows in place of a healthy line: a
// controller that refused a command or left it unanswered is "Not OK" (its controller state
// says which command). A drive whose Identify Physical Drive the controller refused would be
// failed, but the faults refuse without the drive's record, which says nothing of the drive.
bool inferredFromFailure(const std::string& shown, const std::string& healthy, const FaultKind& kind)
{
    constexpr char OK[] = "Controller Status: OK";
    constexpr char NOT_OK[] = "Controller Status: Not OK";
    const std::size_t at = healthy.find(OK);
    return (isRefusal(kind) || isUnanswered(kind)) && at != std::string::npos &&
           std::string(healthy).replace(at, sizeof OK - 1, NOT_OK) == shown;
}

// A line the healthy run shows, or the same line without the fields at its end that could not be
// read, or an inference from the failure.
bool showsOnlyWhatWasRead(const std::string& shown, const std::string& healthy, const FaultKind& kind)
{
    const std::string kept = withoutTrailingBlanks(shown);
    return shown == healthy || withoutTrailingBlanks(healthy).starts_with(kept) || inferredFromFailure(shown, healthy, kind);
}

// Empty when the faulted run of a read keeps the property; else what it showed that it should not.
// A device's heading: a line at the left edge that names a controller, not a message. Its text
// before the column it pads to holds no colon.
bool isHeading(const std::string& line)
{
    return !line.empty() && line.front() != ' ' && line.substr(0, line.find("  ")).find(':') == std::string::npos;
}

std::size_t headingsOf(const std::vector<std::string>& lines)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), isHeading));
}

std::size_t errorsOf(const std::string& output)
{
    const std::vector<std::string> lines = linesOf(output);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Error: "); }));
}

// The first of the lines that is not, in their order, a line of `shown` or what is left of one.
const std::string* firstUnshown(const std::vector<std::string>& lines, const std::vector<std::string>& shown, const FaultKind& kind)
{
    auto next = shown.begin();
    for (const std::string& line : lines) {
        next = std::find_if(next, shown.end(),
                            [&](const std::string& healthyLine) { return showsOnlyWhatWasRead(line, healthyLine, kind); });
        if (next == shown.end())
            return &line;
        ++next;
    }
    return nullptr;
}

std::string readProblem(const RunResult& healthy, const RunResult& faulted, const FaultKind& kind)
{
    if (faulted.status == 0)
        return faulted.output == healthy.output ? "" : "exit 0 with an output other than the healthy run's";
    const Messages split = splitMessages(faulted.output);
    if (!split.said)
        return "exit " + std::to_string(faulted.status) + " without a message";
    const std::vector<std::string> shown = linesOf(healthy.output);
    if (const std::string* line = firstUnshown(split.rest, shown, kind))
        return "shows a line the healthy run does not: \"" + *line + "\"";
    // No device goes unsaid: each controller the healthy run shows is shown, or an error
    // reports one.
    if (headingsOf(split.rest) + errorsOf(faulted.output) < headingsOf(shown))
        return "leaves out a controller without an error that reports it";
    return "";
}

// A read command on a sample machine, with the controller whose commands it faults.
struct ReadCase {
    std::string machine;
    std::string command;
    unsigned controller;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.machine << ": " << c.command; }

// The commands on all controllers, and those that show a controller's drives, logical drives
// and enclosures in detail, by the controller's own target (the small machine has no enclosure).
std::vector<ReadCase> readCases()
{
    const char* const onAll[] = {"ctrl all show config", "ctrl all show detail", "ctrl all show status",
                                 "ctrl all show config detail"};
    const struct {
        const char* file;
        std::vector<const char*> targets; // of controller 0, 1, ...
        std::vector<const char*> onOne;
    } machines[] = {
        {"demo.json",
         {"slot=2", "slot=4", "csn=2S6520B123"},
         {"pd all show detail", "ld all show detail", "enclosure all show detail"}},
        {"small.json", {"slot=1"}, {"pd all show detail", "ld all show detail"}},
    };
    std::vector<ReadCase> cases;
    for (const auto& machine : machines) {
        for (unsigned controller = 0; controller < machine.targets.size(); ++controller) {
            for (const char* command : onAll)
                cases.push_back({machine.file, command, controller});
            for (const char* command : machine.onOne)
                cases.push_back({machine.file, std::string("ctrl ") + machine.targets[controller] + " " + command, controller});
        }
    }
    return cases;
}

std::string caseName(const std::string& machine, const std::string& command, unsigned controller)
{
    std::string name = machine.substr(0, machine.find('.')) + "_" + command + "_controller" + std::to_string(controller);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Each case with each kind of fault is a test of its own, so that they run side by side.
class FaultedReads : public ::testing::TestWithParam<std::tuple<ReadCase, FaultKind>> {};

TEST_P(FaultedReads, ShowWhatTheHealthyRunShowsOrSayWhatCouldNotBeRead)
{
    const auto& [c, kind] = GetParam();
    const HealthyRun healthy = healthyRun(c.machine, c.command);
    ASSERT_EQ(healthy.result.status, 0) << healthy.result.output;
    std::size_t faulted = 0;
    for (const SentCommand& command : healthy.sent) {
        if (!sentToController(command, c.controller))
            continue;
        const FaultyMachine machine(faultOn(command, kind), c.machine);
        const RunResult run = machine.stovane(c.command);
        EXPECT_EQ(readProblem(healthy.result, run, kind), "")
            << nameOf(command) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
        EXPECT_TRUE(machine.unchanged()) << nameOf(command) << " " << kind.name;
        ++faulted;
    }
    EXPECT_GT(faulted, 0u) << "the healthy run sent controller " << c.controller << " nothing";
}

INSTANTIATE_TEST_SUITE_P(SampleMachines, FaultedReads,
                         ::testing::Combine(::testing::ValuesIn(readCases()), ::testing::ValuesIn(FAULT_KINDS)),
                         [](const ::testing::TestParamInfo<std::tuple<ReadCase, FaultKind>>& info) {
                             const ReadCase& c = std::get<0>(info.param);
                             return caseName(c.machine, c.command, c.controller) + "_" + std::get<1>(info.param).tag;
                         });

// The same kinds of fault on the commands an adapter's device receives: a device refuses a
// command with CHECK CONDITION and sense data (an aborted command), not with a controller's
// command status.
std::vector<FaultKind> deviceFaultKinds()
{
    std::vector<FaultKind> kinds(std::begin(FAULT_KINDS), std::end(FAULT_KINDS));
    for (FaultKind& kind : kinds) {
        if (isRefusal(kind))
            kind.fields = {{"kind", "status"}, {"scsiStatus", 2}, {"sense", "70000B00000000000000000000000000"}};
    }
    return kinds;
}

// A view of the demo machine's plain adapter, its drives and the CSMI adapter's devices, or the
// diagnostic report (written to a file of the test's own).
struct DeviceReadCase {
    const char* name;
    const char* command;
    bool report = false;
};

void PrintTo(const DeviceReadCase& c, std::ostream* out) { *out << c.command; }

const DeviceReadCase DEVICE_READ_CASES[] = {
    {"NonvtShow", "ctrl nonvt show"},
    {"NonvtShowDetail", "ctrl nonvt show detail"},
    {"NonvtDrives", "ctrl nonvt pd all show"},
    {"NonvtDrivesDetail", "ctrl nonvt pd all show detail"},
    {"AllConfig", "ctrl all show config"},
    {"AllConfigDetail", "ctrl all show config detail"},
    {"Diag", "ctrl all diag", true},
};

// The output's paragraphs: its runs of lines between blank lines.
std::vector<std::vector<std::string>> paragraphsOf(const std::string& output)
{
    std::vector<std::vector<std::string>> paragraphs(1);
    for (const std::string& line : linesOf(output)) {
        if (withoutTrailingBlanks(line).empty()) {
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(line);
        }
    }
    return paragraphs;
}

// The property of the reads for a view of an adapter's devices. A device whose identifier could
// not be read is known by another key, and its paragraph may stand elsewhere among the
// devices: each paragraph shows, in its order, only what a paragraph of the healthy run shows
// (the headings at the left edge apart, which are counted).
std::string deviceReadProblem(const RunResult& healthy, const RunResult& faulted, const FaultKind& kind)
{
    if (faulted.status == 0 || !splitMessages(faulted.output).said)
        return readProblem(healthy, faulted, kind);
    const std::vector<std::vector<std::string>> shown = paragraphsOf(healthy.output);
    for (const std::vector<std::string>& paragraph : paragraphsOf(faulted.output)) {
        std::string text;
        for (const std::string& line : paragraph)
            text += line + "\n";
        std::vector<std::string> rest = splitMessages(text).rest;
        rest.erase(std::remove_if(rest.begin(), rest.end(), [](const std::string& line) { return !line.starts_with(' '); }),
                   rest.end());
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::vector<std::string>& healthyParagraph) {
            return firstUnshown(rest, healthyParagraph, kind) == nullptr;
        });
        if (!rest.empty() && !found)
            return "shows a paragraph the healthy run does not, from \"" + rest.front() + "\"";
    }
    if (headingsOf(splitMessages(faulted.output).rest) + errorsOf(faulted.output) < headingsOf(linesOf(healthy.output)))
        return "leaves out a controller without an error that reports it";
    return "";
}

// Each view with each kind of fault is a test of its own, so that they run side by side; each
// faults in turn every command that every adapter's device receives in the healthy run.
class FaultedDeviceReads : public ::testing::TestWithParam<std::tuple<DeviceReadCase, FaultKind>> {};

TEST_P(FaultedDeviceReads, ShowWhatTheHealthyRunShowsOrSayWhatCouldNotBeRead)
{
    const auto& [c, kind] = GetParam();
    const TestSupport::TempDirectory reports("stovane-device-faults");
    const std::string command = c.report ? std::string(c.command) + " file=" + reports.file("report.zip") : c.command;
    const HealthyRun healthy = healthyRun("demo.json", command);
    ASSERT_EQ(healthy.result.status, 0) << healthy.result.output;
    std::size_t faulted = 0;
    for (const SentCommand& sent : healthy.sent) {
        if (sent.device.empty())
            continue;
        const FaultyMachine machine(faultOn(sent, kind));
        const RunResult run = machine.stovane(command);
        EXPECT_EQ(deviceReadProblem(healthy.result, run, kind), "")
            << nameOf(sent) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
        EXPECT_TRUE(machine.unchanged()) << nameOf(sent) << " " << kind.name;
        ++faulted;
    }
    EXPECT_GT(faulted, 0u) << "the healthy run sent the adapters' devices nothing";
}

INSTANTIATE_TEST_SUITE_P(Demo, FaultedDeviceReads,
                         ::testing::Combine(::testing::ValuesIn(DEVICE_READ_CASES), ::testing::ValuesIn(deviceFaultKinds())),
                         [](const ::testing::TestParamInfo<std::tuple<DeviceReadCase, FaultKind>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).tag;
                         });

// The command record notes what the adapters' devices receive by their names: a plain
// adapter's drives by SCSI generic requests, a remote port's device through the Fibre Channel
// library.
TEST(CommandRecord, NotesTheCommandsOfTheAdaptersDevicesByName)
{
    std::set<std::string> devices;
    for (const char* command : {"ctrl nonvt pd all show", "ctrl all show config"}) {
        for (const SentCommand& sent : healthyRun("demo.json", command).sent)
            devices.insert(sent.device);
    }
    for (const char* device : {"hba0-disk0", "hba0-disk1", "hba0-disk2", "fabric-switch"})
        EXPECT_TRUE(devices.contains(device)) << device;
}

// The machine file as the simulated platform writes it, so that a file written by hand and one
// written back compare field by field; without the faults and the command record, and without
// what follows the clock: the signatures a new logical drive gets from the time, and the bytes
// of its blocks.
json comparable(const std::string& text)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "machine.json");
    if (!read.ok)
        return json::object({{"unreadable", read.message}});
    json machine = json::parse(Simulator::writeMachine(read.machine));
    machine.erase("faults");
    machine.erase("commandRecord");
    for (json& controller : machine["controllers"]) {
        for (json& array : controller["arrays"]) {
            for (json& logicalDrive : array["logicalDrives"]) {
                if (logicalDrive.contains("record"))
                    logicalDrive["record"].erase("signature");
                if (logicalDrive.contains("blocks"))
                    logicalDrive["blocks"] = "written";
            }
        }
    }
    return machine;
}

// The commands by which the controller reads and writes the blocks of a logical drive: the disk
// signature a create writes through them is not part of what the create reports, so a create
// whose signature could not be written still ends with exit 0, without it.
bool carriesBlocks(const SentCommand& command)
{
    static const std::set<std::string> legacy = {"0x20", "0x30"};
    static const std::set<std::string> scsi = {"0x28", "0x2A", "0x88", "0x8A"};
    return command.field == "controllerCommand" ? legacy.contains(command.opcode) : scsi.contains(command.opcode);
}

// The machine without a member of its logical drives.
json withoutLogicalDriveMember(json machine, const char* member)
{
    for (json& controller : machine["controllers"])
        for (json& array : controller["arrays"])
            for (json& logicalDrive : array["logicalDrives"])
                logicalDrive.erase(member);
    return machine;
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

// The path is one of the fields, or one of their own fields.
bool isWithin(const std::string& path, const std::vector<std::string>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::string& field) { return path == field || path.starts_with(field + "/"); });
}

// The fields that differ between the two files, each as its JSON pointer and both values, that
// are not among the changes named.
std::vector<std::string> changedBeyond(const json& before, const json& after, const std::vector<std::string>& changes)
{
    const json from = before.flatten();
    const json to = after.flatten();
    std::set<std::string> paths;
    for (const json* fields : {&from, &to})
        for (const auto& field : fields->items())
            paths.insert(field.key());
    std::vector<std::string> beyond;
    for (const std::string& path : paths) {
        const json was = from.value(path, json());
        const json is = to.value(path, json());
        if (was != is && !isWithin(path, changes))
            beyond.push_back(path + ": " + was.dump() + " -> " + is.dump());
    }
    return beyond;
}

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

// The machine file of the case, its setup made.
std::string preparedMachine(const WriteCase& c)
{
    const FaultyMachine copy(json::array(), c.machine);
    if (*c.setup != '\0') {
        const RunResult setup = copy.stovane(c.setup);
        EXPECT_EQ(setup.status, 0) << c.setup << ":\n" << setup.output;
    }
    json prepared = copy.machine();
    for (const auto& [field, value] : c.fields)
        prepared[json::json_pointer(field)] = value;
    return prepared.dump(2);
}

// A copy of the case's machine as its setup left it, with the given faults.
FaultyMachine preparedCopy(const WriteCase& c, const std::string& prepared, const json& faults,
                           const char* commandRecord = nullptr)
{
    return FaultyMachine(faults, c.machine, [&](json& machine) {
        machine = json::parse(prepared);
        machine["faults"] = faults;
        if (commandRecord != nullptr)
            machine["commandRecord"] = commandRecord;
    });
}

// The healthy run of a write on a copy of its prepared machine, with what it sent.
struct HealthyWrite {
    std::string prepared;
    RunResult result;
    std::vector<SentCommand> sent;
    json after;
};

HealthyWrite healthyWrite(const WriteCase& c)
{
    HealthyWrite healthy;
    healthy.prepared = preparedMachine(c);
    const FaultyMachine copy = preparedCopy(c, healthy.prepared, json::array(), COMMAND_RECORD);
    healthy.result = copy.stovane(c.command);
    healthy.sent = recordedCommands(copy.beside(COMMAND_RECORD));
    healthy.after = comparable(E2E::contentOf(copy.file()));
    return healthy;
}

class HealthyWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HealthyWrites, ChangeOnlyWhatTheyWereAskedTo)
{
    const WriteCase& c = GetParam();
    const HealthyWrite healthy = healthyWrite(c);
    ASSERT_EQ(healthy.result.status, 0) << healthy.result.output;
    const json before = comparable(healthy.prepared);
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
    ASSERT_EQ(healthy.result.status, 0) << healthy.result.output;
    std::size_t faulted = 0;
    for (const SentCommand& command : healthy.sent) {
        if (!sentToController(command, c.controller))
            continue;
        const FaultyMachine machine = preparedCopy(c, healthy.prepared, faultOn(command, kind));
        const RunResult run = machine.stovane(c.command);
        EXPECT_EQ(writeProblem(c, comparable(healthy.prepared), healthy.after, machine, run, command), "")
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
