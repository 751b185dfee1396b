#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "StovaneProcess.h"

// What the sweeps of faulted commands share: the commands a healthy run sends, as the machine's
// command record notes them, the kinds of fault each meets in turn, and the lines by which a run
// says what it could not do.
namespace E2E::Sweep {

inline constexpr char COMMAND_RECORD[] = "sent.txt";

// One command as the command record and a fault name it: the unit that received it (an array
// controller's index, or the name of an adapter's device), the fault's field and the opcode.
struct SentCommand {
    std::string unit;
    std::string field; // "controllerCommand" or "scsiCommand"
    std::string opcode;
    bool operator<(const SentCommand& other) const
    {
        return std::tie(unit, field, opcode) < std::tie(other.unit, other.field, other.opcode);
    }
};

inline bool isControllerIndex(const std::string& unit)
{
    return !unit.empty() && std::all_of(unit.begin(), unit.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

inline std::string nameOf(const SentCommand& command)
{
    const char* kind = command.field == "scsiCommand" ? " SCSI command " : " controller command ";
    const std::string unit = isControllerIndex(command.unit) ? "controller " + command.unit : command.unit;
    return unit + kind + command.opcode;
}

// The kinds of fault each command meets in turn: refused, cut short at several lengths, with
// its bytes changed, unanswered (on the machine's clock, so the run does not wait), and, for a
// SCSI command on a SCSI generic path, failed by the host adapter (DID_ERROR) without sense.
struct FaultKind {
    const char* name;
    const char* tag; // its part of a test's name
    nlohmann::json fields;
    // A short reply one byte short of the record the command reads (RECORD_LENGTHS): it meets
    // only the SCSI commands to the adapters' devices that read one.
    bool oneShortOfRecord = false;
};

inline const FaultKind FAULT_KINDS[] = {
    {"refused", "Refused", {{"kind", "status"}, {"commandStatus", 4}}},
    {"cut to 0 bytes", "CutTo0", {{"kind", "short"}, {"length", 0}}},
    {"cut to 8 bytes", "CutTo8", {{"kind", "short"}, {"length", 8}}},
    {"cut to 64 bytes", "CutTo64", {{"kind", "short"}, {"length", 64}}},
    {"cut to 256 bytes", "CutTo256", {{"kind", "short"}, {"length", 256}}},
    {"garbled", "Garbled", {{"kind", "garbled"}}},
    {"timed out", "TimedOut", {{"kind", "timeout"}, {"seconds", 2}, {"clock", "machine"}}},
    {"failed by the host adapter", "HostStatus", {{"kind", "host"}, {"hostStatus", 7}}},
};

inline void PrintTo(const FaultKind& kind, std::ostream* out) { *out << kind.name; }

// The length of the record that each SCSI command to an adapter's device reads, by operation
// code: standard INQUIRY data up to the product revision (the pages it also reads state their
// own lengths), READ CAPACITY (10) and (16) data, and the IDENTIFY DEVICE data of ATA
// PASS-THROUGH (16).
inline const std::map<std::string, unsigned> RECORD_LENGTHS = {
    {"0x12", 36},
    {"0x25", 8},
    {"0x9E", 32},
    {"0x85", 512},
};

// A reply cut one byte short of its record, on the adapters' devices alone: they are where the
// count of the bytes that came is all that tells a cut reply from a whole one.
inline const FaultKind CUT_ONE_SHORT = {"cut one byte short of its record", "CutOneShort", {{"kind", "short"}}, true};

// The kind's place in FAULT_KINDS.
inline std::size_t indexOf(const FaultKind& kind)
{
    const auto at = std::find_if(std::begin(FAULT_KINDS), std::end(FAULT_KINDS),
                                 [&](const FaultKind& listed) { return std::string(listed.tag) == kind.tag; });
    return static_cast<std::size_t>(at - std::begin(FAULT_KINDS));
}

// The sample machines beside the tests meet every fault kind on every command, each command a
// few kinds: with stride s, the i-th of the commands a unit receives that a kind of index k can
// meet meets it when (i + k) % s == 0, so that every command meets a kind and every kind commands.
inline constexpr std::size_t SAMPLE_STRIDE = 3;

inline bool meetsInTurn(std::size_t met, const FaultKind& kind, std::size_t stride)
{
    return (met + indexOf(kind)) % stride == 0;
}

inline bool isRefusal(const FaultKind& kind) { return kind.fields["kind"] == "status"; }
inline bool isUnanswered(const FaultKind& kind) { return kind.fields["kind"] == "timeout"; }

// Whether the kind can meet the command: a host status meets SCSI commands only, a cut one byte
// short of the record the SCSI commands to the adapters' devices that read one.
inline bool meets(const FaultKind& kind, const SentCommand& command)
{
    if (kind.oneShortOfRecord)
        return !isControllerIndex(command.unit) && command.field == "scsiCommand" && RECORD_LENGTHS.contains(command.opcode);
    return kind.fields["kind"] != "host" || command.field == "scsiCommand";
}

inline nlohmann::json faultOn(const SentCommand& command, const FaultKind& kind)
{
    nlohmann::json fault = kind.fields;
    if (isControllerIndex(command.unit))
        fault["controller"] = std::stoul(command.unit);
    else
        fault["device"] = command.unit;
    fault[command.field] = command.opcode;
    if (kind.oneShortOfRecord)
        fault["length"] = RECORD_LENGTHS.at(command.opcode) - 1;
    return nlohmann::json::array({fault});
}

// The machine a machine file's text holds, without the faults and the command record the test
// gave it.
inline nlohmann::json machineOf(const std::string& text)
{
    nlohmann::json machine = nlohmann::json::parse(text);
    machine.erase("faults");
    machine.erase("commandRecord");
    return machine;
}

inline nlohmann::json machineOf(const FaultyMachine& copy) { return machineOf(contentOf(copy.file())); }

// The commands of the record, each once, in the order first sent.
inline std::vector<SentCommand> recordedCommands(const std::string& record)
{
    std::vector<SentCommand> sent;
    std::set<SentCommand> seen;
    std::ifstream lines(record);
    SentCommand command;
    while (lines >> command.unit >> command.field >> command.opcode) {
        if (seen.insert(command).second)
            sent.push_back(command);
    }
    return sent;
}

// The machine file of a case (its `machine`), its `setup` commands run, then its `fields` (JSON
// pointers and values) set by hand for what no command sets.
template <class Case>
std::string preparedMachine(const Case& c)
{
    const FaultyMachine copy(nlohmann::json::array(), c.machine);
    if (*c.setup != '\0') {
        const RunResult setup = copy.stovane(c.setup);
        EXPECT_EQ(setup.status, 0) << c.setup << ":\n" << setup.output;
    }
    nlohmann::json prepared = copy.machine();
    for (const auto& [field, value] : c.fields)
        prepared[nlohmann::json::json_pointer(field)] = value;
    return prepared.dump(2);
}

// A copy of the case's machine as its setup left it, with the given faults.
template <class Case>
FaultyMachine preparedCopy(const Case& c, const std::string& prepared, const nlohmann::json& faults,
                           const char* commandRecord = nullptr)
{
    return FaultyMachine(faults, c.machine, [&](nlohmann::json& machine) {
        machine = nlohmann::json::parse(prepared);
        machine["faults"] = faults;
        if (commandRecord != nullptr)
            machine["commandRecord"] = commandRecord;
    });
}

// The healthy run of a case's `command` on a copy of its prepared machine: what it printed,
// what it sent, and the machine file it left.
struct RecordedRun {
    std::string prepared;
    RunResult result;
    std::vector<SentCommand> sent;
    bool unchanged = false;
    std::string file; // the text of the machine file
};

template <class Case>
RecordedRun recordedRun(const Case& c)
{
    RecordedRun run;
    run.prepared = preparedMachine(c);
    const FaultyMachine copy = preparedCopy(c, run.prepared, nlohmann::json::array(), COMMAND_RECORD);
    run.result = copy.stovane(c.command);
    run.sent = recordedCommands(copy.beside(COMMAND_RECORD));
    run.unchanged = copy.unchanged();
    run.file = contentOf(copy.file());
    return run;
}

inline std::string withoutTrailingBlanks(std::string line)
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

inline Messages splitMessages(const std::string& output)
{
    constexpr char ERROR_START[] = "Error: ";
    constexpr char ERROR_CONTINUATION[] = "       ";
    constexpr char UNREAD[] = "   Could not read the ";
    Messages split;
    bool inError = false;
    for (const std::string& line : TestSupport::linesOf(output)) {
        inError = line.starts_with(ERROR_START) || (inError && line.starts_with(ERROR_CONTINUATION));
        const bool unread = line.find(UNREAD) != std::string::npos;
        split.said = split.said || inError || unread;
        if (!inError && !unread && !withoutTrailingBlanks(line).empty())
            split.rest.push_back(line);
    }
    return split;
}

// A test name of letters, digits and underscores.
inline std::string testName(std::string name)
{
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

} // namespace E2E::Sweep
