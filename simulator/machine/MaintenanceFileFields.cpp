/*
 * Moves the maintenance fields between the machine file and the description, with a drive's reset
 * counters and a controller's maintenance object handled apart. One table pairs each flag list's
 * field name with its vector and drives both reading and writing, so the two directions cannot
 * disagree on a name.
 */
#include "simulator/machine/MaintenanceFileFields.h"

#include <algorithm>

#include "simulator/machine/HealthFileFields.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

// Each flag list of the maintenance object, by its field name.
struct FlagList {
    const char* name;
    std::vector<std::string> MaintenanceState::*drives;
};

// Lists are written in this order. A list added here must also count in
// MaintenanceState::present(), or a state holding nothing else is not written.
constexpr FlagList FLAG_LISTS[] = {
    {"blinking", &MaintenanceState::blinking},
    {"loadTestA", &MaintenanceState::loadTestA},
    {"loadTestB", &MaintenanceState::loadTestB},
};

// Appends the entries that pass, in file order; one that is not text, names no drive or repeats an
// earlier entry is reported and left out.
void readDriveList(JsonFields& fields, const char* name, const ControllerDescription& controller,
                   std::vector<std::string>& drives)
{
    fields.list(name, false, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText()) {
            fields.problem().report(at, "expected a drive location such as \"1I:1:1\"");
            return;
        }
        const std::string location(value.text());
        if (!driveNumberAt(controller, location))
            fields.problem().report(at, "no drive of the controller is at " + location);
        else if (std::find(drives.begin(), drives.end(), location) != drives.end())
            fields.problem().report(at, location + " is listed twice");
        else
            drives.push_back(location);
    });
}

} // namespace

void readDriveMaintenance(JsonFields& fields, PhysicalDriveDescription& drive)
{
    // Read into a local map so that the optional stays empty unless the counters were read, which
    // is what writeDriveMaintenance tests.
    std::map<std::string, std::uint64_t> counters;
    if (readCounters(fields, "countersSinceReset", counters))
        drive.health.countersSinceReset = counters;
}

void readControllerMaintenance(JsonFields& fields, ControllerDescription& controller)
{
    fields.object("maintenance", false, [&](JsonFields& read) {
        MaintenanceState& state = controller.maintenance;
        // Shared by both numbers, so it is copied only after a successful read; otherwise a
        // missing elapsed would take over the duration.
        unsigned word = 0;
        if (read.number("duration", word, false))
            state.duration = word;
        if (read.number("elapsed", word, false))
            state.elapsed = word;
        for (const FlagList& list : FLAG_LISTS)
            readDriveList(read, list.name, controller, state.*list.drives);
    });
}

void writeDriveMaintenance(JsonTextWriter& out, const PhysicalDriveDescription& drive)
{
    if (drive.health.countersSinceReset)
        out.member("countersSinceReset", *drive.health.countersSinceReset);
}

void writeControllerMaintenance(JsonTextWriter& out, const ControllerDescription& controller)
{
    const MaintenanceState& state = controller.maintenance;
    if (!state.present())
        return;
    out.openObject("maintenance");
    // Both numbers are written even when 0, as when only a blinking drive made the state present.
    out.member("duration", state.duration);
    out.member("elapsed", state.elapsed);
    for (const FlagList& list : FLAG_LISTS) {
        if (!(state.*list.drives).empty())
            out.member(list.name, state.*list.drives);
    }
    out.closeObject();
}

} // namespace Simulator
