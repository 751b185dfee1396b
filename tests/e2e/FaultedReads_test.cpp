#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultSweep.h"
#include "FaultyMachine.h"
#include "ReportJudgement.h"
#include "ShellCommand.h"
#include "StovaneProcess.h"

// Every command that a read view sends on the sample machines, to an array controller or to a
// device of an adapter, faulted in turn with each kind of fault. The commands are those a
// healthy run sends, as the machine's command record notes them. A read then either prints what
// the healthy run prints with exit 0, or exits non-zero with a message and shows nothing it did
// not read whole, and the machine file stays as it was.
namespace {

using namespace E2E::Sweep;
using E2E::FaultyMachine;
using E2E::RunResult;
using nlohmann::json;
using TestSupport::linesOf;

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

// A device's heading: a line at the left edge that names a controller, not a message, after a
// blank line and before one or an indented line, and not ended by a full stop, so that no line of
// a note is one. Its text before the column it pads to holds no colon. In the diagnostic report, the line that opens
// each device's report.
std::size_t headingsOf(const std::string& output, bool report)
{
    const std::vector<std::string> lines = linesOf(output);
    const auto blank = [&](std::size_t at) { return at >= lines.size() || withoutTrailingBlanks(lines[at]).empty(); };
    const auto indented = [&](std::size_t at) { return blank(at) || lines[at].front() == ' '; };
    std::size_t headings = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (report) {
            headings += line.starts_with("Report for ") ? 1 : 0;
            continue;
        }
        const std::string kept = withoutTrailingBlanks(line);
        const bool named = !kept.empty() && kept.front() != ' ' && !kept.ends_with('.') &&
                           kept.substr(0, kept.find("  ")).find(':') == std::string::npos;
        headings += named && (at == 0 || blank(at - 1)) && indented(at + 1) ? 1 : 0;
    }
    return headings;
}

Messages messagesOf(const std::string& output, bool report)
{
    if (!report)
        return splitMessages(output);
    Messages split = splitMessages(withoutErrorRecordTitles(withoutUnreadHeadings(output)));
    const auto members = std::remove_if(split.rest.begin(), split.rest.end(), isErrorRecordMember);
    split.said = split.said || members != split.rest.end();
    split.rest.erase(members, split.rest.end());
    return split;
}

std::size_t errorsOf(const std::string& output)
{
    const std::vector<std::string> lines = linesOf(output);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Error: "); }));
}

// Empty when the faulted run of a read keeps the property; else what it showed that it should not.
std::string readProblem(const RunResult& healthy, const RunResult& faulted, const FaultKind& kind, bool report)
{
    if (faulted.status == 0)
        return faulted.output == healthy.output ? "" : "exit 0 with an output other than the healthy run's";
    const std::string output = report ? withoutNoAnswerEntries(withEvenErrorTables(faulted.output), kind) : faulted.output;
    const Messages split = messagesOf(output, report);
    if (!split.said)
        return "exit " + std::to_string(faulted.status) + " without a message";
    const std::vector<std::string> shown = linesOf(report ? withEvenErrorTables(healthy.output) : healthy.output);
    const std::vector<std::string> unnamed = report ? withoutDevices(shown) : std::vector<std::string>(shown.size());
    std::size_t next = 0;
    for (const std::string& line : split.rest) {
        while (next < shown.size() && !showsOnlyWhatWasRead(line, shown[next], kind) &&
               !(report && showsLessOfReport(line, shown[next], unnamed[next])))
            ++next;
        if (next == shown.size())
            return "shows a line the healthy run does not: \"" + line + "\"";
        ++next;
    }
    // No device goes unsaid: each controller the healthy run shows is shown, or an error
    // reports one.
    if (headingsOf(faulted.output, report) + errorsOf(faulted.output) < headingsOf(healthy.output, report))
        return "leaves out a controller without an error that reports it";
    return "";
}

// A read command on a sample machine, the unit whose commands it faults (a controller's index),
// and the stride by which the machine's commands meet the fault kinds: with stride
// s, the i-th command the unit receives meets the kinds whose index k has (i + k) % s == 0, so
// that every command meets a kind and every kind a command.
struct ReadCase {
    std::string machine; // a file of machines/, or a full path
    std::string label;
    std::string command;
    std::string unit;
    std::size_t stride = 1;
};

// The diagnostic report, written beside the machine; its text is part of what the run shows.
constexpr char REPORT_VIEW[] = "ctrl all diag";
constexpr char REPORT_TEXT[] = "YORReport.txt";

// The report's text without the time it was made, which differs from run to run, and without
// the carriage returns of its line ends.
std::string reportText(const std::string& archive)
{
    std::string text;
    for (std::string line : linesOf(E2E::archiveEntry(archive, REPORT_TEXT))) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (!line.starts_with("Time Generated "))
            text += line + "\n";
    }
    return text;
}

RunResult runRead(const FaultyMachine& machine, const ReadCase& c)
{
    if (c.command != REPORT_VIEW)
        return machine.stovane(c.command);
    const std::string report = machine.beside("report.zip");
    RunResult run = machine.stovane(c.command + " file=" + report);
    run.output += reportText(report);
    return run;
}

// A run on a copy of the machine without faults, with what it sent.
struct HealthyRun {
    RunResult result;
    std::vector<SentCommand> sent;
    json after; // the machine as the run left it
};

// The machine a copy holds, without the faults and the command record the test gave it.
json machineOf(const FaultyMachine& copy)
{
    json machine = copy.machine();
    machine.erase("faults");
    machine.erase("commandRecord");
    return machine;
}

HealthyRun healthyRun(const ReadCase& c)
{
    const FaultyMachine copy(json::array(), c.machine, [](json& m) { m["commandRecord"] = COMMAND_RECORD; });
    HealthyRun healthy;
    healthy.result = runRead(copy, c);
    healthy.sent = recordedCommands(copy.beside(COMMAND_RECORD));
    healthy.after = machineOf(copy);
    return healthy;
}

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label << ": " << c.command << " (" << c.unit << ")"; }

bool receives(const ReadCase& c, const SentCommand& command) { return command.unit == c.unit; }

// A controller's own target: a storage system by its chassis serial number, any other
// controller by its slot.
std::string targetOf(const json& controller)
{
    if (controller.value("driver", "") == "fibre")
        return "csn=" + controller.value("chassisSerialNumber", controller.value("serialNumber", ""));
    return "slot=" + std::to_string(controller.value("slot", 0));
}

bool holds(const json& object, const char* list) { return object.contains(list) && !object[list].empty(); }

bool holdsLogicalDrives(const json& controller)
{
    if (!controller.contains("arrays"))
        return false;
    const json& arrays = controller["arrays"];
    return std::any_of(arrays.begin(), arrays.end(), [](const json& array) { return holds(array, "logicalDrives"); });
}

// The views a controller shows of itself, by its own target: its drives, logical drives,
// enclosures and tape drives in detail, each where it has them.
std::vector<std::string> ownViews(const json& controller)
{
    const std::string target = "ctrl " + targetOf(controller) + " ";
    std::vector<std::string> views = {target + "pd all show detail"};
    if (holdsLogicalDrives(controller))
        views.push_back(target + "ld all show detail");
    if (holds(controller, "enclosures"))
        views.push_back(target + "enclosure all show detail");
    if (holds(controller, "tapes"))
        views.push_back(target + "tapedrive all show detail");
    return views;
}

const char* const VIEWS_OF_ALL[] = {"ctrl all show config", "ctrl all show detail", "ctrl all show status",
                                    "ctrl all show config detail", REPORT_VIEW};

void addCasesOf(std::vector<ReadCase>& cases, const std::string& machine, const std::string& label, std::size_t stride)
{
    const std::string file = machine.starts_with('/') ? machine : std::string(STOVANE_MACHINES) + "/" + machine;
    const json description = json::parse(E2E::contentOf(file));
    const json& controllers = description["controllers"];
    for (std::size_t index = 0; index < controllers.size(); ++index) {
        const std::string unit = std::to_string(index);
        for (const char* view : VIEWS_OF_ALL)
            cases.push_back({machine, label, view, unit, stride});
        for (const std::string& view : ownViews(controllers[index]))
            cases.push_back({machine, label, view, unit, stride});
    }
}

// The sample machines beside the tests meet every fault kind on every command, each command
// a few kinds: their product of views, commands and kinds is the largest.
constexpr std::size_t SAMPLE_STRIDE = 3;

std::vector<ReadCase> readCases()
{
    std::vector<ReadCase> cases;
    addCasesOf(cases, "demo.json", "demo", 1);
    addCasesOf(cases, "small.json", "small", 1);
    std::vector<std::filesystem::path> samples;
    std::error_code absent;
    for (const auto& entry : std::filesystem::directory_iterator(STOVANE_SAMPLE_MACHINES, absent))
        if (entry.path().extension() == ".json")
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    for (const std::filesystem::path& sample : samples)
        addCasesOf(cases, sample.string(), sample.stem().string(), SAMPLE_STRIDE);
    return cases;
}

// Each case with each kind of fault is a test of its own, so that they run side by side.
class FaultedReads : public ::testing::TestWithParam<std::tuple<ReadCase, FaultKind>> {};

TEST_P(FaultedReads, ShowWhatTheHealthyRunShowsOrSayWhatCouldNotBeRead)
{
    const auto& [c, kind] = GetParam();
    const HealthyRun healthy = healthyRun(c);
    ASSERT_EQ(healthy.result.status, 0) << healthy.result.output;
    std::size_t received = 0;
    for (const SentCommand& command : healthy.sent) {
        if (!receives(c, command))
            continue;
        if ((received++ + indexOf(kind)) % c.stride != 0 || !meets(kind, command))
            continue;
        const FaultyMachine machine(faultOn(command, kind), c.machine);
        const RunResult run = runRead(machine, c);
        EXPECT_EQ(readProblem(healthy.result, run, kind, c.command == REPORT_VIEW), "")
            << nameOf(command) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
        // A read changes nothing, but what the healthy read changes too: the driver registers
        // the disks of logical drives the operating system does not have yet.
        EXPECT_TRUE(machine.unchanged() || machineOf(machine) == healthy.after) << nameOf(command) << " " << kind.name;
    }
    EXPECT_GT(received, 0u) << "the healthy run sent " << c.unit << " nothing";
}

INSTANTIATE_TEST_SUITE_P(SampleMachines, FaultedReads,
                         ::testing::Combine(::testing::ValuesIn(readCases()), ::testing::ValuesIn(FAULT_KINDS)),
                         [](const ::testing::TestParamInfo<std::tuple<ReadCase, FaultKind>>& info) {
                             const ReadCase& c = std::get<0>(info.param);
                             return testName(c.label + "_" + c.command + "_" + c.unit + "_" +
                                             std::get<1>(info.param).tag);
                         });

} // namespace
