#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultSweep.h"
#include "FaultyMachine.h"
#include "ReadViews.h"
#include "ReportJudgement.h"
#include "StovaneProcess.h"

// Every command that a read view sends on the sample machines, to an array controller or to a
// device of an adapter, faulted in turn with each kind of fault. The commands are those a
// healthy run sends, as the machine's command record notes them. A read then either prints what
// the healthy run prints with exit 0, or exits non-zero with a message and shows nothing it did
// not read whole, and the machine file stays as it was.
namespace {

using namespace E2E::Sweep;
using namespace E2E::Views;
using E2E::FaultyMachine;
using E2E::RunResult;
using nlohmann::json;
using TestSupport::linesOf;

// Whether the healthy line with its first `part` put as `instead` reads as the shown line, after
// `normal` (the lines as they are by default).
bool withPartReplaced(const std::string& shown, std::string healthy, const std::string& part, const std::string& instead,
                      std::string (*normal)(const std::string&) = nullptr)
{
    const std::size_t at = healthy.find(part);
    if (at == std::string::npos)
        return false;
    healthy.replace(at, part.size(), instead);
    return normal == nullptr ? healthy == shown : normal(healthy) == normal(shown);
}

// What the program rightly infers from a failure and shows in place of a healthy line: a
// controller that refused a command or left it unanswered is "Not OK" (its controller state
// says which command). A drive whose Identify Physical Drive the controller refused would be
// failed, but the faults refuse without the drive's record, which says nothing of the drive.
bool inferredFromFailure(const std::string& shown, const std::string& healthy, const FaultKind& kind)
{
    return (isRefusal(kind) || isUnanswered(kind)) &&
           withPartReplaced(shown, healthy, "Controller Status: OK", "Controller Status: Not OK");
}

// A storage system that the machine gives a box name: the name and its chassis serial number.
struct BoxName {
    std::string name;
    std::string chassisSerialNumber;
};
using BoxNames = std::vector<BoxName>;

// The line with each run of blanks made one, so that a name padded to a column compares by its
// words.
std::string withSingleBlanks(const std::string& line)
{
    std::string single;
    for (char c : line)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    return single;
}

// A storage system goes by its chassis serial number while its box name, in its controller
// parameters, could not be read, which the run then says: the heading names the same box by
// another name it read, so the name stands in for the box name and nothing else changes.
bool namedByChassis(const std::string& shown, const std::string& healthy, const BoxNames& unreadNames)
{
    return std::any_of(unreadNames.begin(), unreadNames.end(), [&](const BoxName& box) {
        return withPartReplaced(shown, healthy, " in " + box.name, " in " + box.chassisSerialNumber, withSingleBlanks);
    });
}

// The lines as one text, each ended by a line feed.
std::string textOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// What a faulted run says it could not read, as far as the judgement's inferences rest on it.
struct Unread {
    BoxNames boxNames;          // of the storage systems, when controller parameters were not read
    bool eraseProgress = false; // a drive's erase progress
};

bool says(const std::string& output, const char* read)
{
    return output.find(std::string("   Could not read the ") + read + " (") != std::string::npos;
}

Unread unreadOf(const std::string& faulted, const BoxNames& boxNames)
{
    return {says(faulted, "controller parameters") ? boxNames : BoxNames(), says(faulted, "erase progress")};
}

// A drive whose erase progress could not be read is erasing by its own record, which says no
// more than that it has an erase: it shows "Erase In Progress" in place of the erase state that
// the progress report gives, and the run says under the drive that the report was not read.
bool erasingByItsRecord(const std::string& shown, const std::string& healthy, const Unread& unread)
{
    // Each erase state the report gives, as the views and as the diagnostic report show it, and
    // the erasing state in its place.
    static const struct {
        const char* state;
        const char* erasing;
    } ERASE_STATES[] = {
        {"Queued For Erase", "Erase In Progress"},
        {"Erase Complete. Reenable Before Using.", "Erase In Progress"},
        {"Erase Failed", "Erase In Progress"},
        {"Erase Aborted", "Erase In Progress"},
        {"ERASE_COMPLETED", "ERASE_IN_PROGRESS"},
    };
    if (!unread.eraseProgress)
        return false;
    return std::any_of(std::begin(ERASE_STATES), std::end(ERASE_STATES),
                       [&](const auto& erase) { return withPartReplaced(shown, healthy, erase.state, erase.erasing); });
}

// The report's form of the same inference: each drive erasing by its own record gets the status
// entry that it is offline from having an erase in progress, in the consolidated errors (with its
// controller and device lines) and in its controller's table of device errors.
std::string withoutErasingByRecordEntries(const std::string& report)
{
    constexpr char ERASING[] = "offline from having an erase in progress.";
    constexpr char CONTROLLER[] = "   Controller: ";
    constexpr char DEVICE[] = "       Device: ";
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(report)) {
        if (line.find(ERASING) == std::string::npos) {
            kept.push_back(line);
            continue;
        }
        if (!kept.empty() && kept.back().starts_with(DEVICE))
            kept.pop_back();
        if (!kept.empty() && kept.back().starts_with(CONTROLLER))
            kept.pop_back();
    }
    // A table of device errors left without rows goes with its title.
    std::vector<std::string> tables;
    for (std::size_t at = 0; at < kept.size(); ++at) {
        const auto blankAt = [&](std::size_t line) { return line >= kept.size() || withoutTrailingBlanks(kept[line]).empty(); };
        if (kept[at].ends_with(ERROR_TABLE_TITLE) && blankAt(at + 1) && !blankAt(at + 2) && !blankAt(at + 3) &&
            blankAt(at + 4)) {
            at += 4;
            continue;
        }
        tables.push_back(kept[at]);
    }
    return textOf(tables);
}

// A line the healthy run shows, or the same line without the fields at its end that could not be
// read, or an inference from the failure.
bool showsOnlyWhatWasRead(const std::string& shown, const std::string& healthy, const FaultKind& kind,
                          const Unread& unread)
{
    const std::string kept = withoutTrailingBlanks(shown);
    return shown == healthy || withoutTrailingBlanks(healthy).starts_with(kept) || inferredFromFailure(shown, healthy, kind) ||
           namedByChassis(shown, healthy, unread.boxNames) || erasingByItsRecord(shown, healthy, unread);
}

// The healthy lines, where the faulted run could not read controller parameters, with each
// controller name that the note of its predictive spare activation (from those parameters)
// parts from its serial numbers joined to them, as a controller whose note is not known shows
// them: its name line then stands for both forms.
std::vector<std::string> withParameterNotesJoined(const std::string& healthy, const std::string& faulted)
{
    constexpr char NOTE[] = "Note: Predictive Spare Activation Mode is enabled, physical drives that are in "
                            "predictive failure state will not be available for use as data or spare drives.";
    std::vector<std::string> lines = linesOf(healthy);
    if (!says(faulted, "controller parameters"))
        return lines;
    for (std::size_t at = 0; at + 4 < lines.size(); ++at) {
        if (lines[at + 1].empty() && lines[at + 2] == NOTE && lines[at + 3].empty() && lines[at + 4].starts_with("  ("))
            lines[at] += lines[at + 4];
    }
    return lines;
}

// A device's heading: a line at the left edge that names a controller, not a message, after a
// blank line and before one or an indented line, and not ended by a full stop, so that no line of
// a note is one. Its text before the column it pads to holds no colon. In the diagnostic report,
// the line that opens each device's report.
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

// How a case's runs are judged: as the diagnostic report, or paragraph by paragraph, with the
// box names of the machine's storage systems.
struct Judgement {
    bool report = false;
    // A view of the adapters' devices: a device whose identifier could not be read is known by
    // another key, and its paragraph, or its line in a listing, may stand elsewhere among the
    // devices.
    bool byParagraph = false;
    BoxNames boxNames;
    // The report of an older-family controller walks its buses and boxes by Sense Bus
    // Parameters, and a refusal there is the controller's answer that no box stands at that
    // address: the report then leaves the box out and says nothing, with exit 0.
    bool refusalMeansNone = false;
};

// The first of the lines that is not, in their order, a line of `shown` or what is left of one.
const std::string* firstUnshown(const std::vector<std::string>& lines, const std::vector<std::string>& shown,
                                const FaultKind& kind, const Unread& unread)
{
    auto next = shown.begin();
    for (const std::string& line : lines) {
        next = std::find_if(next, shown.end(), [&](const std::string& healthyLine) {
            return showsOnlyWhatWasRead(line, healthyLine, kind, unread);
        });
        if (next == shown.end())
            return &line;
        ++next;
    }
    return nullptr;
}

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

// Whether each of the lines shows only what a line of the paragraph of the healthy run shows, in
// any order, each healthy line standing for one: the same lines first, then what is left of one.
bool eachShownBy(const std::vector<std::string>& lines, const std::vector<std::string>& paragraph, const FaultKind& kind,
                 const Unread& unread)
{
    std::vector<bool> used(paragraph.size(), false);
    std::vector<const std::string*> left;
    for (const std::string& line : lines) {
        const auto same = std::find_if(paragraph.begin(), paragraph.end(), [&](const std::string& healthyLine) {
            return !used[static_cast<std::size_t>(&healthyLine - paragraph.data())] && healthyLine == line;
        });
        if (same == paragraph.end())
            left.push_back(&line);
        else
            used[static_cast<std::size_t>(same - paragraph.begin())] = true;
    }
    return std::all_of(left.begin(), left.end(), [&](const std::string* line) {
        for (std::size_t at = 0; at < paragraph.size(); ++at) {
            if (!used[at] && showsOnlyWhatWasRead(*line, paragraph[at], kind, unread)) {
                used[at] = true;
                return true;
            }
        }
        return false;
    });
}

// The first line of a paragraph of the faulted run that shows more than a paragraph of the
// healthy run does, its lines in any order (a device known by another key stands elsewhere in a
// listing); the headings at the left edge are counted apart.
std::string unshownParagraph(const std::string& healthy, const std::string& faulted, const FaultKind& kind,
                             const Unread& unread, bool report)
{
    const std::vector<std::vector<std::string>> shown = paragraphsOf(healthy);
    for (const std::vector<std::string>& paragraph : paragraphsOf(faulted)) {
        std::vector<std::string> rest = messagesOf(textOf(paragraph), report).rest;
        std::erase_if(rest, [](const std::string& line) { return !line.starts_with(' '); });
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::vector<std::string>& healthyParagraph) {
            return eachShownBy(rest, healthyParagraph, kind, unread);
        });
        if (!rest.empty() && !found)
            return rest.front();
    }
    return "";
}

// The same for the diagnostic report, which also rightly shows less of a healthy line: a map's
// positions without the names of the devices a controller reported alone could not find, a
// value without its meaning, a title without the places it could not read.
const std::string* firstUnshownOfReport(const std::vector<std::string>& lines, const std::vector<std::string>& shown,
                                        const FaultKind& kind, const Unread& unread)
{
    const std::vector<std::string> unnamed = withoutDevices(shown);
    std::size_t next = 0;
    for (const std::string& line : lines) {
        while (next < shown.size() && !showsOnlyWhatWasRead(line, shown[next], kind, unread) &&
               !showsLessOfReport(line, shown[next], unnamed[next]))
            ++next;
        if (next == shown.size())
            return &line;
        ++next;
    }
    return nullptr;
}

// Empty when the faulted run of a read keeps the property; else what it showed that it should not.
std::string readProblem(const RunResult& healthy, const RunResult& faulted, const FaultKind& kind, const Judgement& judgement)
{
    const bool silent = faulted.status == 0 && judgement.refusalMeansNone;
    if (faulted.status == 0 && !silent)
        return faulted.output == healthy.output ? "" : "exit 0 with an output other than the healthy run's";
    const bool report = judgement.report;
    std::string output = report ? withoutNoAnswerEntries(withEvenErrorTables(faulted.output), kind) : faulted.output;
    if (report && says(faulted.output, "erase progress"))
        output = withoutErasingByRecordEntries(output);
    const Messages split = messagesOf(output, report);
    if (!split.said && !silent)
        return "exit " + std::to_string(faulted.status) + " without a message";
    const Unread unread = unreadOf(faulted.output, judgement.boxNames);
    if (judgement.byParagraph) {
        const std::string line = unshownParagraph(healthy.output, output, kind, unread, report);
        if (!line.empty())
            return "shows a paragraph the healthy run does not, from \"" + line + "\"";
    } else if (report) {
        if (const std::string* line = firstUnshownOfReport(split.rest, linesOf(withEvenErrorTables(healthy.output)), kind, unread))
            return "shows a line the healthy run does not: \"" + *line + "\"";
    } else if (const std::string* line =
                   firstUnshown(split.rest, withParameterNotesJoined(healthy.output, faulted.output), kind, unread)) {
        return "shows a line the healthy run does not: \"" + *line + "\"";
    }
    const auto byChassis = [&](const std::string& shown, const std::string& title) {
        return namedByChassis(shown, title, unread.boxNames);
    };
    const std::string left = report ? leftOutOfReport(healthy.output, faulted.output, kind, byChassis) : "";
    if (!left.empty())
        return "leaves out what it read: " + left;
    // No device goes unsaid: each controller the healthy run shows is shown, or an error
    // reports one.
    if (headingsOf(faulted.output, judgement.report) + errorsOf(faulted.output) < headingsOf(healthy.output, judgement.report))
        return "leaves out a controller without an error that reports it";
    return "";
}

// The unit of a case whose faults fall on every device of the machine's adapters.
constexpr char DEVICES[] = "devices";

// A read command on a sample machine, the unit whose commands it faults (a controller's index,
// or DEVICES), and the stride by which the machine's commands meet the fault kinds (see
// meetsInTurn).
struct ReadCase {
    std::string machine; // a file of machines/, or a full path
    std::string label;
    std::string command;
    std::string unit;
    std::size_t stride = 1;
};

RunResult runRead(const FaultyMachine& machine, const ReadCase& c)
{
    const std::string report = machine.beside("report.zip");
    return shownBy(c.command, machine.stovane(commandOf(c.command, report)), report);
}

// A run on a copy of the machine without faults, with what it sent.
struct HealthyRun {
    RunResult result;
    std::vector<SentCommand> sent;
    json after; // the machine as the run left it
};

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

bool receives(const ReadCase& c, const SentCommand& command)
{
    return c.unit == DEVICES ? !isControllerIndex(command.unit) : command.unit == c.unit;
}

// The fault of the kind on the command. A device refuses a command with CHECK CONDITION and
// sense data (a hardware error), not with a controller's command status.
json faultOf(const SentCommand& command, const FaultKind& kind)
{
    json faults = faultOn(command, kind);
    if (!isControllerIndex(command.unit) && isRefusal(kind)) {
        faults[0].erase("commandStatus");
        faults[0]["scsiStatus"] = 2;
        faults[0]["sense"] = "70000400000000000000000000000000";
    }
    return faults;
}

// A controller whose cache status shows a problem is refused by the healthy run before the
// others are shown: its heading and the problem are all it shows of it. A run that could not read
// the cache status cannot know of the problem, and rightly shows the controller as any other, in
// its place among them: as a healthy run on the same machine without the problem shows it, the
// run such a fault is judged against.
constexpr char CACHE_STATUS_COMMAND[] = "0xC1";

bool readsCacheStatus(const SentCommand& command)
{
    return command.field == "controllerCommand" && command.opcode == CACHE_STATUS_COMMAND;
}

std::size_t cacheProblemsOf(const std::string& output)
{
    std::size_t count = 0;
    for (std::size_t at = output.find(CACHE_PROBLEM); at != std::string::npos; at = output.find(CACHE_PROBLEM, at + 1))
        ++count;
    return count;
}

// The case's run on the machine whose unit's cache is not disabled, where that leaves a cache
// problem fewer than the healthy run shows: the unit was the controller refused for it.
std::optional<RunResult> runWithoutCacheProblem(const ReadCase& c, const RunResult& healthy)
{
    const std::size_t problems = cacheProblemsOf(healthy.output);
    if (problems == 0 || !isControllerIndex(c.unit))
        return std::nullopt;
    const FaultyMachine copy(json::array(), c.machine, [&](json& machine) {
        json& controller = machine["controllers"][std::stoul(c.unit)];
        if (controller.contains("cache"))
            controller["cache"].erase("disabled");
    });
    RunResult run = runRead(copy, c);
    if (run.status != 0 || cacheProblemsOf(run.output) >= problems)
        return std::nullopt;
    return run;
}

BoxNames boxNamesOf(const std::string& machine)
{
    BoxNames names;
    const json description = descriptionOf(machine);
    for (const json& controller : description["controllers"])
        if (controller.value("driver", "") == "fibre" && controller.contains("boxName"))
            names.push_back({controller["boxName"].get<std::string>(),
                             controller.value("chassisSerialNumber", controller.value("serialNumber", ""))});
    return names;
}

void addCasesOf(std::vector<ReadCase>& cases, const std::string& machine, const std::string& label, std::size_t stride)
{
    const json description = descriptionOf(machine);
    const json& controllers = description["controllers"];
    for (std::size_t index = 0; index < controllers.size(); ++index) {
        const std::string unit = std::to_string(index);
        for (const char* view : VIEWS_OF_ALL)
            cases.push_back({machine, label, view, unit, stride});
        for (const std::string& view : ownViews(controllers[index]))
            cases.push_back({machine, label, view, unit, stride});
    }
    if (!holdsAdapters(description))
        return;
    for (const char* view : VIEWS_OF_ALL)
        cases.push_back({machine, label, view, DEVICES, stride});
    for (const char* view : ADAPTER_VIEWS)
        cases.push_back({machine, label, view, DEVICES, stride});
}

// The sample machines beside the tests are sampled: their product of views, commands and kinds
// is the largest.
std::vector<ReadCase> readCases()
{
    std::vector<ReadCase> cases;
    addCasesOf(cases, "demo.json", "demo", 1);
    addCasesOf(cases, "small.json", "small", 1);
    for (const std::filesystem::path& sample : sampleMachines())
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
    const Judgement judgement{c.command == REPORT_VIEW, c.unit == DEVICES, boxNamesOf(c.machine)};
    const bool olderFamily = isControllerIndex(c.unit) &&
                             descriptionOf(c.machine)["controllers"][std::stoul(c.unit)].value("family", "") == "legacy";
    std::optional<std::optional<RunResult>> withoutCacheProblem;
    const auto judgedAgainst = [&](const SentCommand& command) -> const RunResult& {
        if (!readsCacheStatus(command))
            return healthy.result;
        if (!withoutCacheProblem)
            withoutCacheProblem = runWithoutCacheProblem(c, healthy.result);
        return *withoutCacheProblem ? **withoutCacheProblem : healthy.result;
    };
    std::size_t received = 0;
    std::size_t met = 0; // of the commands the kind can meet
    for (const SentCommand& command : healthy.sent) {
        if (!receives(c, command))
            continue;
        ++received;
        if (!meets(kind, command) || !meetsInTurn(met++, kind, c.stride))
            continue;
        const FaultyMachine machine(faultOf(command, kind), c.machine);
        const RunResult run = runRead(machine, c);
        Judgement judged = judgement;
        judged.refusalMeansNone = judgement.report && olderFamily && isRefusal(kind) &&
                                  command.field == "controllerCommand" && command.opcode == "0x65";
        EXPECT_EQ(readProblem(judgedAgainst(command), run, kind, judged), "")
            << nameOf(command) << " " << kind.name << ", exit " << run.status << ":\n" << run.output;
        // A read changes nothing, but what the healthy read changes too: the driver registers
        // the disks of logical drives the operating system does not have yet.
        EXPECT_TRUE(machine.unchanged() || machineOf(machine) == healthy.after) << nameOf(command) << " " << kind.name;
    }
    EXPECT_GT(received, 0u) << "the healthy run sent " << c.unit << " nothing";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<ReadCase, FaultKind>>& info)
{
    const ReadCase& c = std::get<0>(info.param);
    return testName(c.label + "_" + c.command + "_" + c.unit + "_" + std::get<1>(info.param).tag);
}

INSTANTIATE_TEST_SUITE_P(SampleMachines, FaultedReads,
                         ::testing::Combine(::testing::ValuesIn(readCases()), ::testing::ValuesIn(FAULT_KINDS)), caseName);

// The cases whose faults fall on the adapters' devices.
std::vector<ReadCase> deviceCases()
{
    std::vector<ReadCase> cases = readCases();
    std::erase_if(cases, [](const ReadCase& c) { return c.unit != DEVICES; });
    return cases;
}

// The adapters' devices also meet a reply cut one byte short of the record each command reads.
INSTANTIATE_TEST_SUITE_P(AdaptersDevices, FaultedReads,
                         ::testing::Combine(::testing::ValuesIn(deviceCases()), ::testing::Values(CUT_ONE_SHORT)), caseName);

// The command record notes what the adapters' devices receive by their names: a plain
// adapter's drives by SCSI generic requests, a remote port's device through the Fibre Channel
// library.
TEST(CommandRecord, NotesTheCommandsOfTheAdaptersDevicesByName)
{
    std::set<std::string> devices;
    for (const char* command : {"ctrl nonvt pd all show", "ctrl all show config"}) {
        for (const SentCommand& sent : healthyRun({"demo.json", "demo", command, DEVICES}).sent)
            devices.insert(sent.unit);
    }
    for (const char* device : {"hba0-disk0", "hba0-disk1", "hba0-disk2", "fabric-switch"})
        EXPECT_TRUE(devices.contains(device)) << device;
}

} // namespace
