/*
 * Carries the health members of a machine file between JSON and the drive, volume and controller
 * descriptions, under the same names in both directions. The read functions fill descriptions that
 * already hold their defaults, so a member left out stands for the default, and the write
 * functions mostly leave out what equals it. Values that break a rule are reported with the path
 * of their member. Two checks lean on what was read before: wear on the drive's type, and the
 * rebuilding drives on the controller's arrays with their volumes' health.
 */
#include "simulator/machine/HealthFileFields.h"

#include <algorithm>

#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/HealthVocabulary.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr unsigned LARGEST_WORD = 0xFFFF;
constexpr unsigned LARGEST_PERCENT = 100;
constexpr unsigned LARGEST_ERASE_PERCENT = 127;
// In hundredths of a percent this is 327.67 percent, so a drive worn past its rated endurance can
// still be described.
constexpr unsigned LARGEST_USED_HUNDREDTHS = 0x7FFF;
constexpr unsigned LARGEST_SURFACE_DELAY = 6553;

// The start and length of an erase that runs on the machine's clock.
void readEraseClock(JsonFields& read, EraseDescription& erase)
{
    // Goes through a local so that the optional is set only when the member is there: a start at 0
    // stays distinct from no start. The state must have been read by now, since the check below
    // compares it.
    unsigned startedAt = 0;
    if (read.number("startedAt", startedAt, false)) {
        erase.startedAt = startedAt;
        if (erase.state != "erasing")
            read.problem().report(read.pathOf("startedAt"), "only an erase in state \"erasing\" runs on the clock");
    }
    // Comes after startedAt, which decides whether a length makes sense. With state "erasing",
    // startedAt 1000 and seconds 60 nothing is reported; seconds 60 alone is. Without the member
    // the description keeps its length of 1.
    unsigned seconds = 1;
    if (read.number("seconds", seconds, false)) {
        erase.seconds = seconds;
        if (seconds == 0)
            read.problem().report(read.pathOf("seconds"), "expected an erase of at least 1 second");
        if (!erase.startedAt)
            read.problem().report(read.pathOf("seconds"), "only an erase with \"startedAt\" runs for a time");
    }
}

// Shared by drives and volumes, so both take the same erase members. The state is read first
// because the clock's check depends on it.
void readErase(JsonFields& fields, EraseDescription& erase)
{
    fields.object("erase", false, [&](JsonFields& read) {
        readChoice(read, "state", erase.state, true, ERASE_STATES);
        // Zero is tested only when the member was given; a missing pattern keeps the default of 1.
        if (read.number("pattern", erase.pattern, false, LARGEST_ERASE_PATTERN) && erase.pattern == 0)
            read.problem().report(read.pathOf("pattern"), "expected a pattern from 1 to 7");
        // Remembers that a percent was given, even one of 0, since the value alone can't tell 0
        // from a missing member. writeErase needs the difference for an erase on the clock.
        erase.percentGiven = read.number("percent", erase.percent, false, LARGEST_ERASE_PERCENT);
        readEraseClock(read, erase);
    });
}

void readWear(JsonFields& fields, PhysicalDriveDescription& drive)
{
    fields.object("wear", false, [&](JsonFields& read) {
        WearDescription& wear = drive.health.wear;
        // Set by the object's mere presence, so a new drive with all figures 0 still counts as
        // reporting wear and is written back.
        wear.present = true;
        read.number("powerOnHours", wear.powerOnHours, true, LARGEST_WORD);
        read.number("used", wear.usedHundredths, true, LARGEST_USED_HUNDREDTHS);
        read.flag("logFull", wear.logFull);
        read.flag("tripped", wear.tripped);
        read.number("powerCycles", wear.powerCycles, false);
        // Needs drive.type filled in before readDriveHealth is called. It sits inside the object's
        // callback, so a drive of another type without wear draws no report.
        if (drive.type != "ssd")
            read.problem().report(read.path(), "only solid-state drives report wear");
    });
}

void writeErase(JsonTextWriter& out, const EraseDescription& erase)
{
    if (!erase.present())
        return;
    out.openObject("erase");
    out.member("state", erase.state);
    out.member("pattern", erase.pattern);
    // An erase on the clock gets its percent written only if one was given: a percent in the file
    // would pin it there when read again. With startedAt 1000, seconds 60 and no percent given,
    // only state, pattern, startedAt and seconds are written.
    if (!erase.startedAt || erase.percentGiven)
        out.member("percent", erase.percent);
    if (erase.startedAt) {
        out.member("startedAt", *erase.startedAt);
        out.member("seconds", erase.seconds);
    }
    out.closeObject();
}

} // namespace

// Returns whether the object was there at all, so a caller can tell an empty one from none. Values
// are put into the map without clearing it first.
bool readCounters(JsonFields& fields, const char* name, std::map<std::string, std::uint64_t>& counters)
{
    bool present = false;
    fields.object(name, false, [&](JsonFields& read) {
        present = true;
        // Goes by the known counter names, not by the file's members, so no other name can enter
        // the map. A counter given as 0 gets an entry; one left out gets none.
        for (const CounterField& field : driveCounterFields()) {
            unsigned value = 0;
            if (read.number(field.name, value, false))
                counters[field.name] = value;
        }
    });
    return present;
}

void readDriveHealth(JsonFields& fields, PhysicalDriveDescription& drive)
{
    DriveHealth& health = drive.health;
    readChoice(fields, "interface", drive.interface, false, DRIVE_INTERFACES);
    fields.text("firmware", health.firmware, false);
    fields.object("temperature", false, [&](JsonFields& read) {
        read.number("current", health.temperature.current, false, largestByte);
        read.number("threshold", health.temperature.threshold, false, largestByte);
        read.number("maximum", health.temperature.maximum, false, largestByte);
    });
    readWear(fields, drive);
    readErase(fields, health.erase);
    readCounters(fields, "counters", health.counters);
}

// The rebuilding drive's location is only stored here, as a volume alone can't tell which drives
// its controller has; readControllerHealth checks it.
void readVolumeHealth(JsonFields& fields, LogicalDriveDescription& drive)
{
    VolumeHealth& health = drive.health;
    fields.number("progress", health.progress, false, LARGEST_PERCENT);
    fields.text("rebuildingDrive", health.rebuildingDrive, false);
    readErase(fields, health.erase);
    fields.object("parityInitialization", false, [&](JsonFields& read) {
        readChoice(read, "state", health.parityInitialization.state, true, PARITY_INITIALIZATION_STATES);
        read.number("percent", health.parityInitialization.percent, false, LARGEST_PERCENT);
    });
    fields.object("surfaceScan", false, [&](JsonFields& read) {
        read.number("passes", health.surfaceScan.passes, false);
        read.number("passSeconds", health.surfaceScan.seconds, false);
        read.number("blocksReassigned", health.surfaceScan.blocksReassigned, false);
    });
}

// Call this once the controller's arrays and drives are read: with the arrays still empty, the
// check at the end would pass over every volume.
void readControllerHealth(JsonFields& fields, ControllerDescription& controller)
{
    ControllerHealth& health = controller.health;
    fields.list("features", false, [&](JsonValue value, const JsonPath& at) {
        const std::vector<std::string>& names = controllerFeatureNames();
        // An unknown name or a value that isn't text is reported and not stored; a known name
        // given twice is stored twice.
        if (!value.isText() || std::find(names.begin(), names.end(), value.text()) == names.end())
            fields.problem().report(at, "expected a feature the controller can report (see machines/README.md)");
        else
            health.features.emplace_back(value.text());
    });
    fields.object("temperatures", false, [&](JsonFields& read) {
        read.number("controller", health.controllerTemperature, false, largestByte);
        read.number("cache", health.cacheTemperature, false, largestByte);
        read.number("capacitor", health.capacitorTemperature, false, largestByte);
    });
    fields.object("surfaceScan", false, [&](JsonFields& read) {
        read.number("delay", health.surfaceScanDelay, false, LARGEST_SURFACE_DELAY);
        read.flag("aggressive", health.aggressiveSurfaceScan);
    });
    // Builds the path by hand because these volumes lie deeper than the fields at hand: the second
    // volume of the first array is reported under arrays[0].logicalDrives[1].rebuildingDrive.
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const std::vector<LogicalDriveDescription>& drives = controller.arrays[a].logicalDrives;
        for (std::size_t d = 0; d < drives.size(); ++d) {
            const std::string& rebuilding = drives[d].health.rebuildingDrive;
            if (!rebuilding.empty() && !driveNumberAt(controller, rebuilding))
                fields.problem().report(fields.pathOf("arrays") + "[" + std::to_string(a) + "].logicalDrives[" + std::to_string(d) +
                                            "].rebuildingDrive",
                                        "no drive of the controller is at " + rebuilding);
        }
    }
}

void writeDriveHealth(JsonTextWriter& out, const PhysicalDriveDescription& drive)
{
    const DriveHealth& health = drive.health;
    out.memberIfAny("interface", drive.interface);
    out.memberIfAny("firmware", health.firmware);
    const TemperatureDescription& temperature = health.temperature;
    // One nonzero figure brings out all three: a current of 35 alone is written with threshold 0
    // and maximum 0.
    if (temperature.current != 0 || temperature.threshold != 0 || temperature.maximum != 0) {
        out.openObject("temperature");
        out.member("current", temperature.current);
        out.member("threshold", temperature.threshold);
        out.member("maximum", temperature.maximum);
        out.closeObject();
    }
    const WearDescription& wear = health.wear;
    if (wear.present) {
        out.openObject("wear");
        out.member("powerOnHours", wear.powerOnHours);
        out.member("used", wear.usedHundredths);
        out.member("logFull", wear.logFull);
        out.member("tripped", wear.tripped);
        out.member("powerCycles", wear.powerCycles);
        out.closeObject();
    }
    writeErase(out, health.erase);
    out.memberIfAny("counters", health.counters);
}

void writeVolumeHealth(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    const VolumeHealth& health = drive.health;
    // A default-made description to compare with, so that what is left out follows the struct's
    // own defaults if those change.
    const VolumeHealth usual;
    if (health.progress != 0)
        out.member("progress", health.progress);
    out.memberIfAny("rebuildingDrive", health.rebuildingDrive);
    writeErase(out, health.erase);
    const ParityInitializationDescription& parity = health.parityInitialization;
    // State and percent go out together, as the reader asks for the state whenever the object is
    // there. "completed" at 0 is left out; "completed" at 50 is written.
    if (parity.state != usual.parityInitialization.state || parity.percent != 0) {
        out.openObject("parityInitialization");
        out.member("state", parity.state);
        out.member("percent", parity.percent);
        out.closeObject();
    }
    const SurfacePassDescription& scan = health.surfaceScan;
    if (scan.passes != 0 || scan.seconds != 0 || scan.blocksReassigned != 0) {
        out.openObject("surfaceScan");
        out.member("passes", scan.passes);
        out.member("passSeconds", scan.seconds);
        out.member("blocksReassigned", scan.blocksReassigned);
        out.closeObject();
    }
}

void writeControllerHealth(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ControllerHealth& health = controller.health;
    const ControllerHealth usual;
    out.memberIfAny("features", health.features);
    if (health.controllerTemperature != 0 || health.cacheTemperature != 0 || health.capacitorTemperature != 0) {
        out.openObject("temperatures");
        out.member("controller", health.controllerTemperature);
        out.member("cache", health.cacheTemperature);
        out.member("capacitor", health.capacitorTemperature);
        out.closeObject();
    }
    // The usual delay is 3, not 0, so a delay of 0 has to be written or it would be read back as
    // 3.
    if (health.surfaceScanDelay != usual.surfaceScanDelay || health.aggressiveSurfaceScan) {
        out.openObject("surfaceScan");
        out.member("delay", health.surfaceScanDelay);
        out.member("aggressive", health.aggressiveSurfaceScan);
        out.closeObject();
    }
}

} // namespace Simulator
