/*
 * Reads, checks and writes the optional parts of drives, tape drives and enclosure processors:
 * paths, phys, carrier, place and firmware versions. Each reader fills its description through
 * JsonFields and reports a value out of bounds to the fields' problem() without stopping, so a
 * description can hold a value that was reported. The device readers look at one object at a time;
 * checkDevicePlaces compares the devices with each other and so needs the controller's drives and
 * tapes filled in first. The writers use the same member names as the readers and leave out empty
 * lists and sections that are wholly at their defaults.
 */
#include "simulator/machine/DriveConditionFields.h"

#include <algorithm>
#include <map>

#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/HealthVocabulary.h"
#include "simulator/machine/ConfigurationAreaFields.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/PhysicalBlockFields.h"
#include "simulator/machine/SanitizeFields.h"
#include "simulator/machine/TapeModeFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

// Identify Physical Drive holds eight paths, 256 phys, two-character ports, a four-character
// firmware revision and a sixteen-character product id; the drive map holds 128 devices.
constexpr std::size_t LARGEST_PATHS = 8;
// Several messages below spell their limits out as text, such as "at most 256 phys" or "one or two
// characters", so a changed limit needs its message changed as well.
constexpr std::size_t LARGEST_PHYS = 256;
constexpr std::size_t PORT_CHARACTERS = 2;
constexpr std::size_t REVISION_CHARACTERS = 4;
constexpr std::size_t PRODUCT_CHARACTERS = 16;
// An enclosure processor lists at most twenty subcomponent versions in each layout and has
// modes 0 to 7.
constexpr std::size_t LARGEST_VERSIONS = 20;
constexpr unsigned LARGEST_MODE = 7;

// Reads an optional text and reports it when it is too long. The result tells whether a text was
// read, not whether it fits: a five-character "firmware" is reported against the limit of four,
// yet it stays in the target uncut and the result is true.
bool longest(JsonFields& fields, std::string_view name, std::string& target, std::size_t characters)
{
    if (!fields.text(name, target, false))
        return false;
    if (target.size() > characters)
        fields.problem().report(fields.pathOf(name), "expected at most " + std::to_string(characters) + " characters");
    return true;
}

// Reads the optional list of paths, checking each path by itself first and then the list as a
// whole. Port and box are required in each path; the two flags may be left out.
void readPaths(JsonFields& fields, std::vector<DevicePathDescription>& paths)
{
    readList(fields, "paths", false, paths, [](JsonFields& path, DevicePathDescription& read, unsigned) {
        // The length is judged only when a port was read, so a missing one is not judged by its
        // empty default.
        if (path.text("port", read.port, true) && (read.port.empty() || read.port.size() > PORT_CHARACTERS))
            path.problem().report(path.pathOf("port"), "expected a port of one or two characters");
        path.number("box", read.box, true, largestByte);
        path.flag("active", read.active);
        path.flag("failed", read.failed);
    });
    if (paths.size() > LARGEST_PATHS)
        fields.problem().report(fields.pathOf("paths"), "expected at most 8 paths");
    // No active path at all is accepted; two paths that both say active give a count of 2 and are
    // reported.
    if (std::count_if(paths.begin(), paths.end(), [](const DevicePathDescription& path) { return path.active; }) > 1)
        fields.problem().report(fields.pathOf("paths"), "expected at most one active path");
}

// Appends the accepted link rates only. A bad entry is reported at its own position and skipped,
// so the ones after it move down: "6.0 Gbps", "fast", "failed" leaves two phys, with "failed" as
// the second. The limit therefore counts accepted entries.
void readPhys(JsonFields& fields, std::vector<PhyRate>& phys)
{
    fields.list("phys", false, [&](JsonValue value, const JsonPath& at) {
        const std::vector<std::string>& names = phyRateNames();
        // The type has to be tested first, since a number or an object has no text to look up.
        if (!value.isText() || std::find(names.begin(), names.end(), value.text()) == names.end())
            fields.problem().report(at, "expected a link rate (\"1.5 Gbps\", \"3.0 Gbps\", \"6.0 Gbps\"), \"not attached\", "
                                        "\"disabled\", \"failed\", \"spin-up hold\" or \"unknown\"");
        else
            phys.emplace_back(value.text());
    });
    if (phys.size() > LARGEST_PHYS)
        fields.problem().report(fields.pathOf("phys"), "expected at most 256 phys");
}

// A carrier may be left out, but one that is given must state its authentication. The drive's
// result and the two versions then keep their defaults, "authenticated" and 0, unless they are
// given.
void readCarrier(JsonFields& fields, CarrierDescription& carrier)
{
    fields.object("carrier", false, [&](JsonFields& read) {
        readChoice(read, "authentication", carrier.authentication, true, CARRIER_AUTHENTICATIONS);
        readChoice(read, "drive", carrier.drive, false, DRIVE_AUTHENTICATIONS);
        read.number("applicationVersion", carrier.applicationVersion, false, largestByte);
        read.number("bootloaderVersion", carrier.bootloaderVersion, false, largestByte);
    });
}

// Writes no list for a device without paths. A path that is written has all four members, false
// flags included.
void writePaths(JsonTextWriter& out, const std::vector<DevicePathDescription>& paths)
{
    if (paths.empty())
        return;
    out.openList("paths");
    for (const DevicePathDescription& path : paths) {
        out.openObject();
        out.member("port", path.port);
        out.member("box", path.box);
        out.member("active", path.active);
        out.member("failed", path.failed);
        out.closeObject();
    }
    out.closeList();
}

// The text of a place, used as the key when places are compared: port "1I", box 1, bay 4 give
// "1I:1:4", and without a port the result is "1:4", with no leading colon.
std::string placeOf(const std::string& port, unsigned box, unsigned bay)
{
    return (port.empty() ? "" : port + ":") + std::to_string(box) + ":" + std::to_string(bay);
}

// "one of "a", "b", "c"" for the list of names.
std::string oneOf(const std::vector<std::string>& names)
{
    std::string text = "expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
    return text;
}

// Reads one component and its version. The two are checked independently, so an unknown component
// does not keep a bad version from being reported too.
void readComponentVersion(JsonFields& fields, ComponentVersionDescription& version, const std::vector<std::string>& names)
{
    if (fields.text("component", version.component, true) && std::find(names.begin(), names.end(), version.component) == names.end())
        fields.problem().report(fields.pathOf("component"), oneOf(names));
    if (fields.text("version", version.version, true) && (version.version.empty() || version.version.size() > REVISION_CHARACTERS))
        fields.problem().report(fields.pathOf("version"), "expected a version of one to four characters");
}

// Reads a list of versions whose components must come from `names`, since the two lists of a
// processor have different vocabularies. The limit holds for each list separately: 20 "versions"
// beside 20 "elementVersions" pass.
void readComponentVersions(JsonFields& fields, std::string_view name, std::vector<ComponentVersionDescription>& versions,
                           const std::vector<std::string>& names)
{
    readList(fields, name, false, versions,
             [&names](JsonFields& item, ComponentVersionDescription& version, unsigned) { readComponentVersion(item, version, names); });
    if (versions.size() > LARGEST_VERSIONS)
        fields.problem().report(fields.pathOf(name), "expected at most 20 versions");
}

// Writes one list of versions under the given name, or nothing when it is empty.
void writeVersions(JsonTextWriter& out, const char* name, const std::vector<ComponentVersionDescription>& versions)
{
    if (versions.empty())
        return;
    out.openList(name);
    for (const ComponentVersionDescription& version : versions) {
        out.openObject();
        out.member("component", version.component);
        out.member("version", version.version);
        out.closeObject();
    }
    out.closeList();
}

} // namespace

void readEnclosureProcessor(JsonFields& fields, EnclosureDescription& enclosure)
{
    EnclosureProcessorDescription& processor = enclosure.processor;
    fields.object("processor", false, [&](JsonFields& read) {
        longest(read, "firmware", processor.firmware, REVISION_CHARACTERS);
        readComponentVersions(read, "versions", processor.versions, processorComponentNames());
        readComponentVersions(read, "elementVersions", processor.elementVersions, processorElementNames());
        // The object as a whole is optional, but once it is given both modes are required, each
        // from 0 to 7.
        read.object("configurationMode", false, [&](JsonFields& modes) {
            modes.number("saved", processor.savedMode, true, LARGEST_MODE);
            modes.number("current", processor.currentMode, true, LARGEST_MODE);
        });
        read.flag("zoning", processor.zoning);
        // Read into a local first, so that the optional stays empty when the file gives no
        // revision; a given 0 is then still distinct from none.
        unsigned revision = 0;
        if (read.number("asicRevision", revision, false, 255))
            processor.asicRevision = revision;
    });
}

void writeEnclosureProcessor(JsonTextWriter& out, const EnclosureDescription& enclosure)
{
    const EnclosureProcessorDescription& processor = enclosure.processor;
    // A processor with every field at its default gets no object at all.
    if (!processor.present())
        return;
    out.openObject("processor");
    out.memberIfAny("firmware", processor.firmware);
    writeVersions(out, "versions", processor.versions);
    writeVersions(out, "elementVersions", processor.elementVersions);
    // One mode other than 0 brings out both, because the reader requires both: saved 3 and current
    // 0 are written as 3 and 0.
    if (processor.savedMode != 0 || processor.currentMode != 0) {
        out.openObject("configurationMode");
        out.member("saved", processor.savedMode);
        out.member("current", processor.currentMode);
        out.closeObject();
    }
    if (processor.zoning)
        out.member("zoning", true);
    // Tests whether there is a revision, not its value, so revision 0 is written too.
    if (processor.asicRevision)
        out.member("asicRevision", *processor.asicRevision);
    out.closeObject();
}

// Reads from the drive's own object, so these names share one level with the drive's other fields.
// The last three calls receive the whole of `conditions` and fill in their own part of it.
void readDriveConditions(JsonFields& fields, PhysicalDriveDescription& drive)
{
    DriveConditions& conditions = drive.conditions;
    readPhys(fields, conditions.phys);
    readPaths(fields, conditions.paths);
    readCarrier(fields, conditions.carrier);
    fields.flag("unreadable", conditions.unreadable);
    readPhysicalBlockSize(fields, conditions);
    readConfigurationCopy(fields, conditions);
    readSanitize(fields, conditions);
}

// Reads one tape drive. Model and serial number are required; the place, the revision, the product
// id and the paths may be missing.
void readTape(JsonFields& fields, TapeDriveDescription& tape)
{
    TapeConditions& conditions = tape.conditions;
    fields.text("model", tape.model, true);
    fields.text("serialNumber", tape.serialNumber, true);
    // Any one of the three names makes the tape drive a placed one, which in turn makes box and
    // bay required. An object with only "bay": 3 is thus placed, and its missing box is an error
    // rather than a silent box 0.
    conditions.placed = fields.has("box") || fields.has("bay") || fields.has("port");
    if (conditions.placed) {
        longest(fields, "port", conditions.port, PORT_CHARACTERS);
        fields.number("box", conditions.box, true, largestByte);
        fields.number("bay", conditions.bay, true, largestByte);
    }
    longest(fields, "revision", conditions.revision, REVISION_CHARACTERS);
    longest(fields, "productId", conditions.productId, PRODUCT_CHARACTERS);
    readPaths(fields, conditions.paths);
    readTapeMode(fields, conditions);
}

// Checks what no single device's reader can see: the use of ports across the drives, and tape
// drives that share a place with another device. It changes nothing in the controller.
void checkDevicePlaces(JsonFields& fields, const ControllerDescription& controller)
{
    const std::vector<PhysicalDriveDescription>& drives = controller.drives;
    const auto ported = std::count_if(drives.begin(), drives.end(), [](const PhysicalDriveDescription& drive) { return !drive.port.empty(); });
    // Ports on none or on all of the drives pass. With three drives of which only the last has no
    // port, 2 of 3 are ported and drives[2] is reported; when several lack one, only the first of
    // them is named.
    if (ported != 0 && static_cast<std::size_t>(ported) != drives.size()) {
        const auto portless = std::find_if(drives.begin(), drives.end(), [](const PhysicalDriveDescription& drive) { return drive.port.empty(); });
        fields.problem().report(fields.pathOf("drives") + "[" + std::to_string(portless - drives.begin()) + "]",
                                "names no port while other drives of the controller do");
    }
    const auto placed = [](const TapeDriveDescription& tape) { return tape.conditions.placed; };
    // Without a placed tape drive there is no place to compare.
    if (std::none_of(controller.tapes.begin(), controller.tapes.end(), placed))
        return;
    // Maps each place to the name of its first holder, for the message.
    std::map<std::string, std::string> taken;
    // The drives go in before the tape drives, so a tape drive that clashes with a drive is the
    // one reported. Two drives at one place are not reported here; the first keeps the entry.
    for (std::size_t i = 0; i < drives.size(); ++i)
        taken.emplace(drives[i].location(), "drives[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < controller.tapes.size(); ++i) {
        const TapeConditions& conditions = controller.tapes[i].conditions;
        if (!conditions.placed)
            continue;
        const std::string place = placeOf(conditions.port, conditions.box, conditions.bay);
        // emplace leaves an existing entry alone and returns it, so `holder` is the earlier
        // device. A clash is found only when placeOf spells the place just as the drive's
        // location() does. A tape drive at "1:4", where drives[1] already sits, gives "1:4 already
        // holds drives[1]".
        const auto [holder, added] = taken.emplace(place, "tapes[" + std::to_string(i) + "]");
        if (!added)
            fields.problem().report(fields.pathOf("tapes") + "[" + std::to_string(i) + "]", place + " already holds " + holder->second);
    }
}

// Everything but the port, which the drive's writer leaves out when the drive names none.
void writeDriveConditions(JsonTextWriter& out, const PhysicalDriveDescription& drive)
{
    const DriveConditions& conditions = drive.conditions;
    out.memberIfAny("phys", conditions.phys);
    writePaths(out, conditions.paths);
    const CarrierDescription& carrier = conditions.carrier;
    // A carrier that differs from the default in one member is written with all four, which also
    // gives the reader the authentication it requires.
    if (carrier.present()) {
        out.openObject("carrier");
        out.member("authentication", carrier.authentication);
        out.member("drive", carrier.drive);
        out.member("applicationVersion", carrier.applicationVersion);
        out.member("bootloaderVersion", carrier.bootloaderVersion);
        out.closeObject();
    }
    if (conditions.unreadable)
        out.member("unreadable", true);
    writePhysicalBlockSize(out, conditions);
    writeConfigurationCopy(out, conditions);
    writeSanitize(out, conditions);
}

// Writes one tape drive as an object of the list that the caller has open.
void writeTape(JsonTextWriter& out, const TapeDriveDescription& tape)
{
    const TapeConditions& conditions = tape.conditions;
    out.openObject();
    out.member("model", tape.model);
    out.member("serialNumber", tape.serialNumber);
    // Box and bay are written even when they are 0, since their presence is what makes readTape
    // see a placed tape drive again. The port may be left out.
    if (conditions.placed) {
        out.memberIfAny("port", conditions.port);
        out.member("box", conditions.box);
        out.member("bay", conditions.bay);
    }
    out.memberIfAny("revision", conditions.revision);
    out.memberIfAny("productId", conditions.productId);
    writePaths(out, conditions.paths);
    writeTapeMode(out, conditions);
    out.closeObject();
}

} // namespace Simulator
