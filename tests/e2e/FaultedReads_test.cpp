#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultSweep.h"
#include "FaultyMachine.h"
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

// The members of the error record by which the diagnostic report gives a structure it could not
// read: they are the report's message.
bool isErrorRecordMember(const std::string& line)
{
    static const char* const MEMBERS[] = {"Command Status", "SCSI Status", "Sense Key", "ASC", "ASCQ",
                                          "Low Level Status"};
    constexpr char INDENT[] = "   ";
    if (!line.starts_with(INDENT))
        return false;
    const std::string key = line.substr(sizeof INDENT - 1, line.find("  ", sizeof INDENT - 1) - (sizeof INDENT - 1));
    return std::any_of(std::begin(MEMBERS), std::end(MEMBERS), [&](const char* member) { return key == member; });
}

// The diag command names each controller under which it says what it could not read: the
// name heads the message and is no line of the report. Other views show the name in their
// healthy runs too.
std::string withoutUnreadHeadings(const std::string& output)
{
    constexpr char UNREAD[] = "   Could not read the ";
    const std::vector<std::string> lines = linesOf(output);
    std::string kept;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool heading = at + 1 < lines.size() && lines[at + 1].starts_with(UNREAD) && !lines[at].starts_with(" ");
        if (!heading)
            kept += lines[at] + "\n";
    }
    return kept;
}

// The title of each structure the report gives as its error record: the record's title is part
// of the message, whether or not the healthy report gives the structure.
std::string withoutErrorRecordTitles(const std::string& text)
{
    const std::vector<std::string> lines = linesOf(text);
    std::string kept;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool title = at + 2 < lines.size() && lines[at].find(" : ") != std::string::npos && lines[at + 1].empty() &&
                           isErrorRecordMember(lines[at + 2]);
        if (!title)
            kept += lines[at] + "\n";
    }
    return kept;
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

constexpr char ERROR_TABLE_TITLE[] = " : Device Error Report";

bool endsWith(const std::string& line, const std::string& end) { return line.ends_with(end); }

// A row of a table of the report's device errors with its padding and rules made even: the table
// pads its columns to its widest entry, so an entry it rightly adds pads the others anew.
std::string evenRow(const std::string& row)
{
    std::string even;
    for (const char c : row) {
        if ((c == ' ' || c == '-') && !even.empty() && even.back() == c)
            continue;
        even += c;
    }
    return withoutTrailingBlanks(even);
}

// The text with the rows of every table of device errors made even.
std::string withEvenErrorTables(const std::string& text)
{
    std::string even;
    bool inTable = false;
    for (const std::string& line : linesOf(text)) {
        if (line.empty())
            inTable = inTable && even.ends_with(ERROR_TABLE_TITLE + std::string("\n"));
        even += (inTable ? evenRow(line) : line) + "\n";
        inTable = inTable || endsWith(line, ERROR_TABLE_TITLE);
    }
    return even;
}

// A controller that refused a command or left it unanswered gets the status entry that it did not
// respond correctly to configuration commands: in the report's consolidated errors (under its
// name) and in its table of device errors (a row of its own, in a table of its own when the
// healthy run has none). It is the report's form of "Controller Status: Not OK".
std::string withoutNoAnswerEntries(const std::string& text, const FaultKind& kind)
{
    constexpr char NO_ANSWER[] =
        "The controller did not respond correctly to configuration commands. A hardware failure may have occurred.";
    if (!isRefusal(kind) && !isUnanswered(kind))
        return text;
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(text)) {
        if (line == std::string("      Message: ") + NO_ANSWER && !kept.empty() && kept.back().starts_with("   Controller: ")) {
            kept.pop_back();
            continue;
        }
        if (!endsWith(line, std::string(" Critical ") + NO_ANSWER))
            kept.push_back(line);
    }
    // A table left with its title, headings and rule alone was the entry's own, as is the title
    // of consolidated errors left without one.
    std::string rest;
    for (std::size_t at = 0; at < kept.size(); ++at) {
        const bool tableAlone = endsWith(kept[at], ERROR_TABLE_TITLE) && at + 4 < kept.size() &&
                                kept[at + 1].empty() && kept[at + 4].empty();
        const bool titleAlone = kept[at] == "Consolidated Error Report:" && (at + 1 == kept.size() || kept[at + 1].empty());
        if (tableAlone)
            at += 4;
        else if (!titleAlone)
            rest += kept[at] + "\n";
    }
    return rest;
}

// For each line of a table of a map's positions that names the device at each position, the line
// without that column; empty for any other line. A controller the report gives by itself alone,
// as one whose rediscovery could not read it whole, names no device its rediscovery found: its
// maps give each position the map holds and its status, without the name.
std::vector<std::string> withoutDevices(const std::vector<std::string>& lines)
{
    constexpr char HEADINGS[] = "Position Device ";
    std::vector<std::string> unnamed(lines.size());
    std::size_t from = std::string::npos;
    std::size_t to = std::string::npos;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        const std::size_t headings = line.find(HEADINGS);
        if (headings != std::string::npos && line.find_first_not_of(' ') == headings) {
            from = headings + std::string("Position ").size();
            to = line.find_first_not_of(' ', line.find(' ', from));
        } else if (line.empty()) {
            from = std::string::npos;
        }
        if (from != std::string::npos && to != std::string::npos && line.size() > to)
            unnamed[at] = withoutTrailingBlanks(line.substr(0, from) + line.substr(to));
    }
    return unnamed;
}

// A member the report gives with its value and the value's meaning, "Name   Meaning (0x00)",
// without the meaning: a meaning that rests on a structure the report could not read (the
// logical drives configured, for a priority) is left out, the value read is given alone.
std::string withoutMeaning(const std::string& line)
{
    constexpr char VALUE_START[] = " (0x";
    const std::size_t value = line.rfind(VALUE_START);
    if (value == std::string::npos || !line.ends_with(')'))
        return "";
    const std::size_t meaning = line.rfind("  ", value);
    if (meaning == std::string::npos || meaning + 2 >= value)
        return "";
    return line.substr(0, meaning + 2) + line.substr(value + 2, line.size() - value - 3);
}

std::vector<std::string> titleParts(const std::string& line)
{
    constexpr char SEPARATOR[] = " : ";
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = line.find(SEPARATOR); at != std::string::npos; at = line.find(SEPARATOR, from)) {
        parts.push_back(line.substr(from, at - from));
        from = at + sizeof SEPARATOR - 1;
    }
    parts.push_back(line.substr(from));
    return parts;
}

// A part of a section's title as the healthy one, or without the role in parentheses at its end:
// a controller whose redundancy settings could not be read is named without its role.
bool samePlace(const std::string& shown, const std::string& healthy)
{
    return shown == healthy || (healthy.starts_with(shown + " (") && healthy.ends_with(')'));
}

// A section's title, "Controller : Enclosure : Cage : Device : Structure", without places on
// the way to the device: a device whose enclosure could not be read is reported below what of
// its way was read. The controller, the device and the structure stay (samePlace).
bool titleWithoutPlaces(const std::string& shown, const std::string& healthy)
{
    const std::vector<std::string> kept = titleParts(shown);
    const std::vector<std::string> whole = titleParts(healthy);
    if (kept.size() < 2 || kept.size() > whole.size() || kept.front() != whole.front() || kept.back() != whole.back())
        return false;
    std::size_t at = 1;
    for (std::size_t part = 1; part + 1 < kept.size(); ++part) {
        while (at + 1 < whole.size() && !samePlace(kept[part], whole[at]))
            ++at;
        if (at + 1 >= whole.size())
            return false;
        ++at;
    }
    return kept.size() == whole.size() || (kept.size() > 2 && samePlace(kept[kept.size() - 2], whole[whole.size() - 2]));
}

// The report shows less of a healthy line: a map's row without the device its rediscovery did
// not find (withoutDevices), a member's value without its meaning (withoutMeaning), or a
// section's title without places the report could not read (titleWithoutPlaces).
bool showsLessOfReport(const std::string& shown, const std::string& healthy, const std::string& unnamed)
{
    const std::string kept = withoutTrailingBlanks(shown);
    const std::string plain = withoutMeaning(healthy);
    return (!unnamed.empty() && kept == unnamed) || (!plain.empty() && kept == plain) ||
           titleWithoutPlaces(kept, withoutTrailingBlanks(healthy));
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
