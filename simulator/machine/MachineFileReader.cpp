/*
 * Turns the JSON text of a machine description into a Machine, or into a message that names the
 * file, the place in it and what is wrong there. The text is parsed and searched for duplicate
 * members first, then one reader per object walks down from the root, and the consistency check of
 * the hardware runs last. The readers share one ReadProblem: they carry on after reporting to it,
 * so a description counts only when that problem is still empty at the end. Optional fields rely
 * on their target holding the default before the read, which is why many defaults are assigned
 * just ahead of it. A second way in reads the same document with its top-level lists emptied, for
 * callers that need just the remaining facts.
 */
#include "simulator/machine/MachineFileReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ProductCatalog.h"
#include "simulator/machine/AdapterFileReader.h"
#include "simulator/machine/BoardFileFields.h"
#include "simulator/machine/ControllerPathFields.h"
#include "simulator/machine/CacheConditionFields.h"
#include "simulator/machine/ControllerRoleFields.h"
#include "simulator/machine/ControllerSettingsFields.h"
#include "simulator/machine/SpareActivationField.h"
#include "simulator/machine/ConfigurationAreaFields.h"
#include "simulator/machine/ControllerTuningFields.h"
#include "simulator/machine/MonitoringFields.h"
#include "simulator/machine/SerialOutputLogFields.h"
#include "simulator/machine/ServerNameFields.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/CheckedJsonParse.h"
#include "simulator/machine/DriveConditionFields.h"
#include "simulator/machine/EnclosureModuleFields.h"
#include "simulator/machine/HealthFileFields.h"
#include "simulator/machine/HealthVocabulary.h"
#include "simulator/machine/MaintenanceFileFields.h"
#include "simulator/machine/VolumeFileFields.h"
#include "simulator/machine/VolumePlacementFields.h"
#include "simulator/machine/DriveFailureFields.h"
#include "simulator/machine/VolumeHoldFields.h"
#include "simulator/machine/VolumeRecordFields.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/TopLevelMembers.h"
#include "simulator/machine/MachineFileText.h"
#include "simulator/machine/PreferredPathField.h"
#include "simulator/machine/PrintableText.h"
#include "simulator/machine/RaidLevel.h"
#include "simulator/machine/SizeText.h"
#include "simulator/machine/TextEncoding.h"
#include "simulator/machine/TransformationFields.h"

namespace Simulator {

// The comparison is exact, so case counts. On a miss the report quotes the value and every choice,
// for instance: "sar" is not one of "sas", "sata", "ssd".
bool oneOf(JsonFields& fields, std::string_view name, const std::string& value, std::span<const char* const> allowed)
{
    for (const char* choice : allowed) {
        if (value == choice)
            return true;
    }
    std::string list;
    for (const char* choice : allowed) {
        list += list.empty() ? "" : ", ";
        list += std::string("\"") + choice + "\"";
    }
    fields.problem().report(fields.pathOf(name), "\"" + value + "\" is not one of " + list);
    return false;
}

bool oneOf(JsonFields& fields, std::string_view name, const std::string& value, std::initializer_list<const char*> allowed)
{
    return oneOf(fields, name, value, std::span<const char* const>(allowed.begin(), allowed.size()));
}

// The choice is checked only when the field was read. A default already in the target is therefore
// never compared with the list, and a refused value stays in the target, with the reported problem
// as the sign that it is unusable.
void readChoice(JsonFields& fields, std::string_view name, std::string& target, bool required,
                std::span<const char* const> allowed)
{
    if (fields.text(name, target, required))
        oneOf(fields, name, target, allowed);
}

void readChoice(JsonFields& fields, std::string_view name, std::string& target, bool required,
                std::initializer_list<const char*> allowed)
{
    readChoice(fields, name, target, required, std::span<const char* const>(allowed.begin(), allowed.size()));
}

// The limits are the widths of a PCI address: 16 bits of domain, 8 of bus, 5 of device (0 to 31)
// and 3 of function (0 to 7).
void readPci(JsonFields& fields, PciAddress& address)
{
    fields.number("domain", address.domain, false, 0xFFFF);
    fields.number("bus", address.bus, true, largestByte);
    fields.number("device", address.device, true, 31);
    fields.number("function", address.function, true, 7);
}

// Returns false both for a field that is absent and for one that is malformed; only the second
// adds the report made here. In either case the target keeps its earlier value, so a SAS address
// that is not given stays 0.
bool wideHexNumber(JsonFields& fields, std::string_view name, std::uint64_t& target, bool required)
{
    std::string digits;
    if (!fields.text(name, digits, required))
        return false;
    // The fixed length of 18 characters, "0x" and 16 digits, makes exactly eight bytes, so the
    // number always fills 64 bits and can't overflow. Shorter numbers need their leading zeros.
    const std::optional<std::string> bytes = digits.size() == 18 && digits.compare(0, 2, "0x") == 0
                                                 ? fromHex(digits.substr(2))
                                                 : std::nullopt;
    if (!bytes) {
        fields.problem().report(fields.pathOf(name), "expected 16 hexadecimal digits after \"0x\"");
        return false;
    }
    target = 0;
    // The most significant byte comes first: 0x50 followed by 0x01 gives 0x5001. Without the cast,
    // a byte from 0x80 up would be sign-extended where char is signed and would overwrite the
    // bytes already gathered with ones.
    for (const char byte : *bytes)
        target = target << 8 | static_cast<std::uint8_t>(byte);
    return true;
}

namespace {

constexpr unsigned largestPercent = 100;
constexpr unsigned largestLogicalDrive = 1023;
constexpr unsigned expanderPhyLimit = EnclosureDevices::PHY_TABLE_ENTRIES;
constexpr std::size_t largestRemoteControllers = 32;
// The controller's replies give the cache size in MiB in a 16-bit word.
constexpr std::uint64_t largestCacheMiB = 0xFFFF;
constexpr std::uint64_t bytesPerMiB = 1024 * 1024;

// Packs a version into one number with a byte for each part: "2.6.6" becomes 2 << 16 | 6 << 8 | 6,
// which is 0x20606, the same value a file without the field gets.
std::uint32_t driverVersionFrom(JsonFields& fields)
{
    std::string written;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    char end = 0;
    if (!fields.text("driverVersion", written, false))
        return 0x20606;
    // The trailing %c catches anything after the third number: "2.6.6-1" converts four items and
    // is refused, as is "2.6.1000", where %3u stops after "100" and leaves a "0". The three-digit
    // width also keeps the conversions from overflowing, and the comparisons with 255 keep each
    // part within its byte.
    if (std::sscanf(written.c_str(), "%3u.%3u.%3u%c", &major, &minor, &patch, &end) != 3 || major > 255 ||
        minor > 255 || patch > 255) {
        fields.problem().report(fields.pathOf("driverVersion"), "expected a version such as \"2.6.6\"");
        return 0;
    }
    return major << 16 | minor << 8 | patch;
}

// Nothing here is required, so a member left out keeps the default that SystemDescription gives
// it.
void readSystem(JsonFields& fields, SystemDescription& system)
{
    fields.text("hostname", system.hostname, false);
    fields.text("systemName", system.systemName, false);
    fields.text("release", system.release, false);
    fields.text("version", system.version, false);
    fields.text("machine", system.machine, false);
    fields.textMap("environment", [&](std::string_view name, std::string_view value, const JsonPath&) {
        system.environment[std::string(name)] = value;
    });
    system.driverVersion = driverVersionFrom(fields);
    fields.flag("makerRoutingFile", system.makerRoutingFile);
    fields.flag("healthDriver", system.healthDriver);
    unsigned major = 0;
    unsigned minor = 0;
    // Only a text that was given is checked. It must start with two numbers joined by a dot, and
    // it is stored as written rather than as the numbers.
    if (fields.text("healthInterface", system.healthInterface, false) &&
        std::sscanf(system.healthInterface.c_str(), "%u.%u", &major, &minor) != 2)
        fields.problem().report(fields.pathOf("healthInterface"), "expected a version such as \"3.0\"");
    fields.flag("floppy", system.floppy);
    fields.flag("hypervisorEdition", system.hypervisorEdition);
}

void readDrive(JsonFields& fields, PhysicalDriveDescription& drive)
{
    fields.text("port", drive.port, false);
    fields.number("box", drive.box, true, largestByte);
    fields.number("bay", drive.bay, true, largestByte);
    fields.size("size", drive.sizeBytes, true);
    readChoice(fields, "type", drive.type, true, DRIVE_TYPES);
    // The description itself starts with an empty status, so the default has to be set before the
    // optional read.
    drive.status = "ok";
    readChoice(fields, "status", drive.status, false, DRIVE_STATES);
    fields.text("serialNumber", drive.serialNumber, true);
    fields.text("model", drive.model, true);
    readDriveHealth(fields, drive);
    readDriveMaintenance(fields, drive);
    readDriveConditions(fields, drive);
    readDriveFailure(fields, drive);
}

// Each member maps a decimal block number to the content of that block. An entry is stored only
// when both its key and its data hold up, so the store never receives a block of another length
// than BLOCK_BYTES.
void readBlocks(JsonFields& fields, BlockStore& blocks)
{
    fields.textMap("blocks", [&](std::string_view key, std::string_view data, const JsonPath& at) {
        // strtoull needs a terminated string, which a string_view does not promise, hence the
        // copy.
        const std::string number(key);
        char* end = nullptr;
        const unsigned long long block = std::strtoull(number.c_str(), &end, 10);
        const std::optional<std::string> bytes = fromBase64(std::string(data));
        // Both tests are needed: "12x" leaves end at the "x", while an empty key leaves it at the
        // terminator and would otherwise pass as block 0.
        if (number.empty() || *end != '\0')
            fields.problem().report(at, "expected a block number");
        else if (!bytes || bytes->size() != BLOCK_BYTES)
            fields.problem().report(at, "expected 512 bytes in base64");
        else
            blocks[block] = *bytes;
    });
}

// A partition gives its size but no start. Its place follows from its position in the list, the
// first one beginning at firstPartitionBlock, so the order of the file must be kept.
void readPartitions(JsonFields& fields, std::vector<PartitionDescription>& partitions)
{
    fields.list("partitions", false, [&](JsonValue value, const JsonPath& at) {
        JsonFields partition(value, at, fields.problem());
        PartitionDescription read;
        partition.size("size", read.sizeBytes, true);
        partition.text("mountPoint", read.mountPoint, false);
        partition.finish();
        partitions.push_back(read);
    });
}

// The default number comes from the caller, which counts through the controller's logical drives;
// a "number" in the file replaces it.
void readLogicalDrive(JsonFields& fields, LogicalDriveDescription& drive, unsigned defaultNumber)
{
    drive.number = defaultNumber;
    fields.number("number", drive.number, false, largestLogicalDrive);
    if (fields.text("raid", drive.raid, true) && !raidLevelNamed(drive.raid))
        fields.problem().report(fields.pathOf("raid"), "\"" + drive.raid + "\" is not one of " + raidLevelNames());
    fields.size("size", drive.sizeBytes, true);
    // The stripe is read in bytes and kept in KiB, so it has to divide evenly: 65536 bytes become
    // 64, while 1000 bytes are reported instead of being rounded down to 0. Without the field the
    // 256 KiB set here stand.
    std::uint64_t stripe = 256 * 1024;
    if (fields.size("stripeSize", stripe, false) && (stripe % 1024 != 0 || stripe > 1024 * 1024))
        fields.problem().report(fields.pathOf("stripeSize"), "expected whole KiB up to 1024 KiB");
    drive.stripeKiB = static_cast<unsigned>(stripe / 1024);
    readChoice(fields, "status", drive.status, false, LOGICAL_DRIVE_STATES);
    if (fields.text("uniqueId", drive.uniqueId, false)) {
        const std::optional<std::string> bytes = fromHex(drive.uniqueId);
        if (!bytes || bytes->size() != 16)
            fields.problem().report(fields.pathOf("uniqueId"), "expected 32 hexadecimal digits");
        else
            drive.uniqueId = toHex(*bytes);
    }
    fields.text("label", drive.label, false);
    fields.flag("visible", drive.visible);
    fields.text("mountPoint", drive.mountPoint, false);
    readPartitions(fields, drive.partitions);
    readBlocks(fields, drive.blocks);
    readVolumeHealth(fields, drive);
    readVolumeRoles(fields, drive);
    readVolumePlacement(fields, drive);
    readVolumeRecord(fields, drive);
    readVolumeHold(fields, drive);
    readPreferredPath(fields, drive);
    readTransformation(fields, drive);
}

// Locations are taken as plain text and not looked up here. Whether each one names an existing
// drive is left to the consistency check, which runs when all drives are known.
void readLocations(JsonFields& fields, std::string_view name, std::vector<std::string>& locations, bool required)
{
    fields.list(name, required, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText())
            fields.problem().report(at, "expected text");
        else
            locations.emplace_back(value.text());
    });
}

// The nextNumber counter belongs to the caller and runs on from one array to the next, because
// logical drives are numbered per controller and not per array.
void readArray(JsonFields& fields, ArrayDescription& array, unsigned index, unsigned& nextNumber)
{
    // The default name follows the array's position: 0 gives "A", 25 gives "Z", and 26 starts
    // again at "A".
    array.name = std::string(1, static_cast<char>('A' + index % 26));
    fields.text("name", array.name, false);
    readLocations(fields, "drives", array.drives, true);
    readLocations(fields, "spares", array.spares, false);
    array.logicalDrives.reserve(fields.elementsOf("logicalDrives"));
    fields.list("logicalDrives", true, [&](JsonValue value, const JsonPath& at) {
        JsonFields drive(value, at, fields.problem());
        LogicalDriveDescription read;
        readLogicalDrive(drive, read, nextNumber);
        drive.finish();
        // Counting resumes from the number actually read: after drives 0 and 1, one that gives
        // itself 5 makes the next default 6. An explicit number can still collide with another
        // drive's; the consistency check reports that.
        nextNumber = read.number + 1;
        array.logicalDrives.push_back(std::move(read));
    });
}

void readEnclosure(JsonFields& fields, EnclosureDescription& enclosure)
{
    fields.text("port", enclosure.port, true);
    fields.number("box", enclosure.box, true, largestByte);
    fields.number("bays", enclosure.bays, true, largestByte);
    fields.text("model", enclosure.model, false);
    fields.text("serialNumber", enclosure.serialNumber, false);
    fields.number("expanderPhys", enclosure.expanderPhys, false, expanderPhyLimit);
    readEnclosureProcessor(fields, enclosure);
    readEnclosureModules(fields, enclosure.modules);
}

// What a host controller and a remote controller behind it both have: their identity, and
// their drives, arrays and enclosures.
void readIdentity(JsonFields& fields, ControllerDescription& controller)
{
    fields.text("serialNumber", controller.serialNumber, true);
    fields.text("firmware", controller.firmware, true);
    // isSas() looks at the family, so both callers must have set it before they come here. The
    // default is then overwritten by a "boardId" in the file.
    controller.boardId = controller.isSas() ? ProductCatalog::sasFamilyBoardId : ProductCatalog::legacyFamilyBoardId;
    fields.hexNumber("boardId", controller.boardId, false);
    readControllerPathFields(fields, controller);
}

// Serves host and remote controllers alike.
void readStorage(JsonFields& fields, ControllerDescription& controller)
{
    readList(fields, "drives", true, controller.drives,
             [](JsonFields& f, PhysicalDriveDescription& d, unsigned) { readDrive(f, d); });
    // One counter for all arrays of this controller. Each remote controller gets its own, starting
    // again at 0, since its storage is read by a separate call.
    unsigned nextNumber = 0;
    controller.arrays.reserve(fields.elementsOf("arrays"));
    fields.list("arrays", false, [&](JsonValue value, const JsonPath& at) {
        JsonFields array(value, at, fields.problem());
        ArrayDescription read;
        readArray(array, read, static_cast<unsigned>(controller.arrays.size()), nextNumber);
        array.finish();
        controller.arrays.push_back(std::move(read));
    });
    readList(fields, "enclosures", false, controller.enclosures,
             [](JsonFields& f, EnclosureDescription& e, unsigned) { readEnclosure(f, e); });
    readControllerHealth(fields, controller);
    readControllerMaintenance(fields, controller);
}

// The family has to be read before the identity and the device identifier, whose defaults depend
// on it, and before the remote controllers, which inherit it. The index is the controller's
// position in the file and only sets its default PCI bus.
void readController(JsonFields& fields, ControllerDescription& controller, unsigned index)
{
    fields.text("model", controller.model, true);
    readChoice(fields, "family", controller.family, true, CONTROLLER_FAMILIES);
    readChoice(fields, "driver", controller.driver, false, CONTROLLER_DRIVERS);
    fields.number("slot", controller.slot, true, largestByte);
    readIdentity(fields, controller);
    // hexNumber fills a 32-bit number, so both identifiers pass through this variable. The limit
    // of 0xFFFF means the casts to 16 bits lose nothing of an accepted value.
    std::uint32_t id = ProductCatalog::makerPciVendorId;
    fields.hexNumber("vendorId", id, false, 0xFFFF);
    controller.vendorId = static_cast<std::uint16_t>(id);
    id = controller.isSas() ? ProductCatalog::sasFamilyDeviceId : ProductCatalog::legacyFamilyDeviceId;
    fields.hexNumber("deviceId", id, false, 0xFFFF);
    controller.deviceId = static_cast<std::uint16_t>(id);
    wideHexNumber(fields, "sasAddress", controller.sasAddress, false);
    // Spreads controllers without a "pci" member over separate buses: the first is on 0x10, the
    // second on 0x18, the third on 0x20. A "pci" member must name its own bus and so replaces
    // this.
    controller.pci.bus = 0x10 + index * 8;
    fields.object("pci", false, [&](JsonFields& pci) { readPci(pci, controller.pci); });
    fields.object("cache", false, [&](JsonFields& cache) {
        std::uint64_t bytes = 0;
        if (cache.size("size", bytes, true) && bytes / bytesPerMiB > largestCacheMiB)
            cache.problem().report(cache.pathOf("size"), "expected at most " + std::to_string(largestCacheMiB) + " MiB");
        // Rounds down to whole MiB, so a size of 1.5 MiB counts as 1. The minimum keeps the cast
        // in range for a size that was just reported as too large, since reading goes on after the
        // report.
        controller.cache.sizeMiB = static_cast<unsigned>(std::min(bytes / bytesPerMiB, largestCacheMiB));
        cache.number("readPercent", controller.cache.readPercent, false, largestPercent);
        cache.number("writePercent", controller.cache.writePercent, false, largestPercent);
        readCacheCondition(cache, controller.cache);
    });
    fields.object("battery", false, [&](JsonFields& battery) {
        battery.number("count", controller.battery.count, true, 8);
        readChoice(battery, "status", controller.battery.status, false, BATTERY_STATES);
    });
    readStorage(fields, controller);
    readControllerRoles(fields, controller);
    readControllerTuning(fields, controller);
    readControllerSettings(fields, controller);
    readSpareActivation(fields, controller);
    readConfigurationArea(fields, controller);
    readPresentation(fields, controller);
    readBackgroundActivity(fields, controller);
    readServerNames(fields, controller);
    readPerformanceMonitoring(fields, controller);
    readSerialOutput(fields, controller);
    readSerialOutputLogs(fields, controller);
    readList(fields, "tapes", false, controller.tapes, [](JsonFields& f, TapeDriveDescription& t, unsigned) { readTape(f, t); });
    checkDevicePlaces(fields, controller);
    readList(fields, "remoteControllers", false, controller.remoteControllers,
             [&](JsonFields& f, ControllerDescription& remote, unsigned) {
                 // The family is copied before readIdentity needs it. Members that belong to a
                 // host controller alone, such as "slot" or "cache", are not read here and are
                 // therefore refused as unknown when the list item is finished.
                 remote.family = controller.family;
                 remote.remote = true;
                 f.text("model", remote.model, true);
                 readIdentity(f, remote);
                 readStorage(f, remote);
                 readConfigurationArea(f, remote);
             });
    if (controller.remoteControllers.size() > largestRemoteControllers)
        fields.problem().report(fields.pathOf("remoteControllers"),
                                "at most " + std::to_string(largestRemoteControllers) + " remote controllers");
    readBootVolumes(fields, controller);
}

// A name of a file in a folder: no folder of its own, no "." or "..", at most 255 bytes.
bool isPlainFileName(const std::string& name)
{
    constexpr std::size_t longestName = 255;
    return !name.empty() && name.size() <= longestName && name.find('/') == std::string::npos && name != "." &&
           name != "..";
}

// Besides the single fields, this checks how they combine: a fault has a controller or a device
// but not both, a tape needs a controller, and every kind except "vanish" needs a command to act
// on.
void readFault(JsonFields& fields, FaultDescription& fault)
{
    readChoice(fields, "kind", fault.kind, true, {"status", "timeout", "short", "garbled", "vanish", "host"});
    fields.number("controller", fault.controller, !fields.has("device"), largestByte);
    if (fields.text("device", fault.device, false) && fields.has("controller"))
        fields.problem().report(fields.path(), "a fault names a controller or a device, not both");
    // The number goes through a local so that the optional stays empty when the field is absent; 0
    // is a valid place and means the first tape drive.
    if (unsigned tape = 0; fields.number("tape", tape, false, largestByte)) {
        fault.tape = tape;
        if (fields.has("device") || fault.kind == "vanish")
            fields.problem().report(fields.pathOf("tape"), "a tape drive is named only by a controller's fault of a command");
    }
    // Shared by both command fields, yet assigned only after a successful read, so an absent
    // command stays distinct from operation code 0x00.
    std::uint32_t code = 0;
    if (fields.hexNumber("controllerCommand", code, false, largestByte))
        fault.controllerCommand = code;
    if (fields.hexNumber("scsiCommand", code, false, largestByte))
        fault.scsiCommand = code;
    fields.number("commandStatus", fault.commandStatus, false, 0xFFFF);
    fields.number("scsiStatus", fault.scsiStatus, false, largestByte);
    // The limit counts digits, two for each byte: 64 digits are 32 bytes.
    if (fields.text("sense", fault.sense, false) && (!fromHex(fault.sense) || fault.sense.size() > 64))
        fields.problem().report(fields.pathOf("sense"), "expected up to 32 bytes in hexadecimal digits");
    fields.number("seconds", fault.seconds, false, 3600);
    readChoice(fields, "clock", fault.clock, false, {"real", "machine"});
    if (fields.text("record", fault.record, false) && !isPlainFileName(fault.record))
        fields.problem().report(fields.pathOf("record"), "expected the name of a file beside the machine file");
    fields.number("length", fault.length, false);
    fields.number("afterDiscoveries", fault.afterDiscoveries, false);
    // Required for the kind "host" alone, but a 0 that is written out is refused for every kind.
    if (fields.number("hostStatus", fault.hostStatus, fault.kind == "host", largestByte) && fault.hostStatus == 0)
        fields.problem().report(fields.pathOf("hostStatus"), "expected a host status from 1 to 255");
    // Tests whether a command is present, not its value, so a command of 0x00 counts.
    const bool command = fault.controllerCommand || fault.scsiCommand;
    // Skipped after an earlier problem, because a command that was given but could not be read
    // would look here as if it were missing.
    if (!fields.problem().found() && fault.kind != "vanish" && !command)
        fields.problem().report(fields.path(), "a fault of kind \"" + fault.kind +
                                                   "\" needs a controllerCommand or a scsiCommand");
}

void readMedium(JsonFields& fields, RemovableMediumDescription& medium)
{
    fields.text("name", medium.name, true);
    fields.size("size", medium.sizeBytes, true);
    fields.text("folder", medium.folder, false);
}

void readBootDevice(JsonFields& fields, BootDeviceDescription& device)
{
    fields.number("type", device.type, true, 0xFFFF);
    fields.object("pci", false, [&](JsonFields& pci) { readPci(pci, device.pci); });
    fields.text("description", device.description, true);
}

// The list of controllers is the only member this function itself requires, and it may be empty. A
// "user" that is left out stays root with uid 0; one that is given must have both its name and its
// uid.
void readRoot(JsonFields& root, Machine& machine)
{
    root.object("user", false, [&](JsonFields& user) {
        user.text("name", machine.user.name, true);
        user.number("uid", machine.user.uid, true);
    });
    root.object("system", false, [&](JsonFields& system) { readSystem(system, machine.system); });
    readList(root, "controllers", true, machine.controllers,
             [](JsonFields& f, ControllerDescription& c, unsigned i) { readController(f, c, i); });
    readList(root, "removableMedia", false, machine.removableMedia,
             [](JsonFields& f, RemovableMediumDescription& m, unsigned) { readMedium(f, m); });
    readList(root, "bootDevices", false, machine.bootDevices,
             [](JsonFields& f, BootDeviceDescription& d, unsigned) { readBootDevice(f, d); });
    root.textMap("systemVariables", [&](std::string_view name, std::string_view value, const JsonPath& at) {
        // The bytes are decoded to check and limit them, then stored as hexadecimal text again in
        // the spelling of toHex.
        const std::optional<std::string> bytes = fromHex(std::string(value));
        if (!bytes || bytes->size() > 256 || name.size() > 255)
            root.problem().report(at, "expected up to 256 bytes in hexadecimal digits");
        else
            machine.systemVariables[std::string(name)] = toHex(*bytes);
    });
    readList(root, "faults", false, machine.faults, [](JsonFields& f, FaultDescription& d, unsigned) { readFault(f, d); });
    if (root.text("commandRecord", machine.commandRecord, false) && !isPlainFileName(machine.commandRecord))
        root.problem().report(root.pathOf("commandRecord"), "expected the name of a file beside the machine file");
    readAdapters(root, machine);
    readManagementBoard(root, machine);
}

// The machine of a parsed document, every field and the hardware's consistency checked.
void readDocument(const JsonDocument& document, Machine& machine, ReadProblem& problem)
{
    JsonFields root(document.root(), JsonPath(), problem);
    readRoot(root, machine);
    // Comes after all readers, since a member counts as unknown when none of them has asked for
    // it.
    root.finish();
    // A description with a problem may be half filled, and checking it would only yield errors
    // that follow from the first one.
    if (!problem.found())
        checkConsistency(machine, problem);
}

// The text as a JSON string: quotes, backslashes and control characters escaped.
void appendQuoted(std::string& json, std::string_view text)
{
    json += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            // The cast matters for bytes from 0x80 up, as in UTF-8 text: as negative chars they
            // would pass for control characters, whereas they should be copied unchanged.
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    json += '"';
}

// Drops a bracketed prefix from the parser's message: "[x] unexpected end" becomes "not valid
// JSON: unexpected end". A message without "] " is kept whole.
std::string parseMessage(const char* what)
{
    const char* text = std::strstr(what, "] ");
    return std::string("not valid JSON: ") + (text != nullptr ? text + 2 : what);
}

} // namespace

// Each stage runs only if the one before found nothing. After a failure the machine in the result
// may be partly filled, so callers must look at ok before using it.
MachineReadResult readMachine(const std::string& text, const std::string& fileName)
{
    MachineReadResult result;
    ReadProblem problem;
    const CheckedJson parsed = parseCheckedJson(text);
    if (!parsed.error.empty())
        problem.report("$", parseMessage(parsed.error.c_str()));
    else if (!parsed.duplicate.empty())
        problem.report(parsed.duplicate, "given more than once");
    if (!problem.found())
        readDocument(parsed.document, result.machine, problem);
    result.ok = !problem.found();
    // The whole message goes through printable because the file name, the path and the quoted
    // values can all contain arbitrary characters.
    if (!result.ok)
        result.message = printable("machine file " + fileName + ": " + problem.path + ": " + problem.what);
    return result;
}

// Builds a smaller document from the top-level members and puts it through the same readers and
// checks as the full one. What the lists contain is not judged, so success here does not mean that
// readMachine would accept the text. A failure carries no message.
MachineReadResult readMachineFacts(const std::string& text)
{
    MachineReadResult result;
    const std::optional<std::map<std::string, std::string_view>> members = topLevelMembers(text);
    if (!members)
        return result;
    // The lists (controllers, adapters, media, ...) are read empty; every other member whole.
    std::string skeleton = "{";
    for (const auto& [name, value] : *members) {
        // A length above 1 means that a member already follows the opening brace, so a comma is
        // due.
        if (skeleton.size() > 1)
            skeleton += ',';
        appendQuoted(skeleton, name);
        skeleton += ':';
        // A list is emptied rather than left out, so the required "controllers" still counts as
        // given, while a text that lacks it fails as it does in a full read. Lists inside an
        // object are kept, as only the first character of the member's value decides.
        skeleton += !value.empty() && value.front() == '[' ? std::string_view("[]") : value;
    }
    skeleton += '}';
    const CheckedJson parsed = parseCheckedJson(skeleton);
    if (!parsed.ok())
        return result;
    ReadProblem problem;
    readDocument(parsed.document, result.machine, problem);
    result.ok = !problem.found();
    return result;
}

// A file that can't be read gives a message with its path and the reason but no place in the
// document, as nothing has been parsed yet.
MachineReadResult readMachineFile(const std::string& path)
{
    std::string text;
    std::string problem;
    if (!readMachineFileText(path, text, problem)) {
        MachineReadResult result;
        result.message = printable("machine file " + path + ": " + problem);
        return result;
    }
    return readMachine(text, path);
}

} // namespace Simulator
