/*
 * Turns a Machine into the JSON text of a machine file, from the root down. writeMachine opens the
 * root object and passes one JsonTextWriter through the nested functions, which add their members
 * to whichever object is open, so the order of calls is the order of fields and each open needs
 * its close. Many fields are left out when they hold a usual or empty value. writeController runs
 * the same writeControllerObject on a writer of its own, so a controller written alone has the
 * same fields as one within the machine.
 */
#include "simulator/machine/MachineFileWriter.h"

#include <cstdio>

#include "simulator/machine/AdapterFileWriter.h"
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
#include "simulator/machine/DriveConditionFields.h"
#include "simulator/machine/EnclosureModuleFields.h"
#include "simulator/machine/HealthFileFields.h"
#include "simulator/machine/MaintenanceFileFields.h"
#include "simulator/machine/VolumeFileFields.h"
#include "simulator/machine/VolumePlacementFields.h"
#include "simulator/machine/DriveFailureFields.h"
#include "simulator/machine/VolumeHoldFields.h"
#include "simulator/machine/PreferredPathField.h"
#include "simulator/machine/VolumeRecordFields.h"
#include "simulator/machine/JsonTextWriter.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/SizeText.h"
#include "simulator/machine/TextEncoding.h"
#include "simulator/machine/TransformationFields.h"

namespace Simulator {

// `digits` is the least width, filled with zeros, and a wider value is not cut: 0x1A with 4 digits
// gives 0x001A, but 0x12345 with 4 gives 0x12345. Eight digits, the prefix and the final null take
// 11 of the 16 bytes.
std::string hexText(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Joins two halves of 32 bits and drops the second "0x". The low half needs its full 8 digits, or
// its leading zeros would vanish from the middle of the number: 0x123456789A gives 0x00000012 and
// 3456789A, together 0x000000123456789A.
std::string wideHexText(std::uint64_t value)
{
    return hexText(static_cast<std::uint32_t>(value >> 32), 8) + hexText(static_cast<std::uint32_t>(value), 8).substr(2);
}

void writePci(JsonTextWriter& out, const PciAddress& pci)
{
    out.openObject("pci");
    // Domain 0 is left out, so an address without the field stands for domain 0; the other three
    // numbers are written even when 0.
    if (pci.domain != 0)
        out.member("domain", pci.domain);
    out.member("bus", pci.bus);
    out.member("device", pci.device);
    out.member("function", pci.function);
    out.closeObject();
}

namespace {

void writeSystem(JsonTextWriter& out, const SystemDescription& system)
{
    // A default-made description supplies the usual values, so no second list of them has to be
    // kept here. Changing a default therefore also changes which machines name the field in their
    // text.
    const SystemDescription standard;
    const auto text = [&](const char* name, const std::string& field, const std::string& usual) {
        if (field != usual)
            out.member(name, field);
    };
    out.openObject("system");
    text("hostname", system.hostname, standard.hostname);
    text("systemName", system.systemName, standard.systemName);
    text("release", system.release, standard.release);
    text("version", system.version, standard.version);
    text("machine", system.machine, standard.machine);
    out.memberIfAny("environment", system.environment);
    const std::uint32_t v = system.driverVersion;
    // The version is packed as 16 bits, 8 bits and 8 bits, from the top down. The shift binds
    // tighter than the mask, so 0x00030414 gives 3, then 4, then 0x14, which is written as
    // "3.4.20".
    out.member("driverVersion", std::to_string(v >> 16) + "." + std::to_string(v >> 8 & 0xFF) + "." + std::to_string(v & 0xFF));
    out.member("makerRoutingFile", system.makerRoutingFile);
    out.member("healthDriver", system.healthDriver);
    text("healthInterface", system.healthInterface, standard.healthInterface);
    // This flag and the next are written only when set, so their absence means false.
    if (system.floppy)
        out.member("floppy", true);
    if (system.hypervisorEdition)
        out.member("hypervisorEdition", true);
    out.closeObject();
}

void writePartition(JsonTextWriter& out, const PartitionDescription& partition)
{
    // Opened without a name, as elements of a JSON list have none; objects that are members, such
    // as "pci" or "cache", pass theirs.
    out.openObject();
    out.member("size", formatSize(partition.sizeBytes));
    out.memberIfAny("mountPoint", partition.mountPoint);
    out.closeObject();
}

void writeLogicalDrive(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    out.openObject();
    out.member("number", drive.number);
    out.member("raid", drive.raid);
    out.member("size", formatSize(drive.sizeBytes));
    out.member("stripeSize", std::to_string(drive.stripeKiB) + " KiB");
    out.member("status", drive.status);
    out.memberIfAny("uniqueId", drive.uniqueId);
    out.memberIfAny("label", drive.label);
    // The reverse of the other flags: only a hidden drive names the field, so its absence means
    // visible.
    if (!drive.visible)
        out.member("visible", false);
    out.memberIfAny("mountPoint", drive.mountPoint);
    out.listIfAny("partitions", drive.partitions, writePartition);
    // JSON names are strings and JSON text cannot hold raw bytes, so the block number becomes a
    // decimal name and the contents become Base64. Block 12 is found under "12".
    if (!drive.blocks.empty()) {
        out.openObject("blocks");
        for (const auto& [number, block] : drive.blocks)
            out.member(std::to_string(number), toBase64(block));
        out.closeObject();
    }
    // These functions add their members to the logical drive's object, so they have to run before
    // it is closed.
    writeVolumeHealth(out, drive);
    writeVolumeRoles(out, drive);
    writeVolumePlacement(out, drive);
    writeVolumeRecord(out, drive);
    writeVolumeHold(out, drive);
    writePreferredPath(out, drive);
    writeTransformation(out, drive);
    out.closeObject();
}

void writePhysicalDrive(JsonTextWriter& out, const PhysicalDriveDescription& drive)
{
    out.openObject();
    // A drive of a controller whose drives name no port has none.
    out.memberIfAny("port", drive.port);
    out.member("box", drive.box);
    out.member("bay", drive.bay);
    out.member("size", formatSize(drive.sizeBytes));
    out.member("type", drive.type);
    out.member("status", drive.status);
    out.member("serialNumber", drive.serialNumber);
    out.member("model", drive.model);
    // The drive's object is still open here, and the four calls add their fields to it beside the
    // ones above.
    writeDriveHealth(out, drive);
    writeDriveMaintenance(out, drive);
    writeDriveConditions(out, drive);
    writeDriveFailure(out, drive);
    out.closeObject();
}

void writeEnclosure(JsonTextWriter& out, const EnclosureDescription& enclosure)
{
    out.openObject();
    out.member("port", enclosure.port);
    out.member("box", enclosure.box);
    out.member("bays", enclosure.bays);
    out.member("model", enclosure.model);
    out.member("serialNumber", enclosure.serialNumber);
    // A count of 0 is left out of the text rather than written as 0.
    if (enclosure.expanderPhys != 0)
        out.member("expanderPhys", enclosure.expanderPhys);
    writeEnclosureProcessor(out, enclosure);
    writeEnclosureModules(out, enclosure.modules);
    out.closeObject();
}

void writeArray(JsonTextWriter& out, const ArrayDescription& array)
{
    out.openObject();
    out.member("name", array.name);
    out.member("drives", array.drives);
    out.memberIfAny("spares", array.spares);
    out.list("logicalDrives", array.logicalDrives, writeLogicalDrive);
    out.closeObject();
}

// What a host controller and a remote controller behind it both have.
void writeStorage(JsonTextWriter& out, const ControllerDescription& controller)
{
    // Opens no object of its own: the caller has one open, and these members land directly in it.
    // A change here alters the text of both host and remote controllers.
    out.list("drives", controller.drives, writePhysicalDrive);
    out.listIfAny("arrays", controller.arrays, writeArray);
    out.listIfAny("enclosures", controller.enclosures, writeEnclosure);
    writeControllerHealth(out, controller);
    writeControllerMaintenance(out, controller);
}

void writeRemoteController(JsonTextWriter& out, const ControllerDescription& remote)
{
    // A shorter form of writeControllerObject, which itself writes no slot, PCI address, cache or
    // battery. It does not list remote controllers in turn, so the nesting ends one level below
    // the host controller.
    out.openObject();
    out.member("model", remote.model);
    out.member("serialNumber", remote.serialNumber);
    out.member("firmware", remote.firmware);
    out.member("boardId", hexText(remote.boardId, 8));
    writeControllerPathFields(out, remote);
    writeStorage(out, remote);
    writeConfigurationArea(out, remote);
    out.closeObject();
}

void writeCache(JsonTextWriter& out, const CacheDescription& cache)
{
    // Size 0 stands for no cache. Returning before the object is opened leaves no empty "cache"
    // behind, and the percentages and the condition are then not written either.
    if (cache.sizeMiB == 0)
        return;
    out.openObject("cache");
    out.member("size", std::to_string(cache.sizeMiB) + " MiB");
    out.member("readPercent", cache.readPercent);
    out.member("writePercent", cache.writePercent);
    writeCacheCondition(out, cache);
    out.closeObject();
}

void writeControllerObject(JsonTextWriter& out, const ControllerDescription& controller)
{
    out.openObject();
    out.member("model", controller.model);
    out.member("family", controller.family);
    // The usual driver is left out. This literal has to match the driver that reading gives to a
    // controller without the field, or the controller would come back with another one.
    if (controller.driver != "tvork")
        out.member("driver", controller.driver);
    out.member("slot", controller.slot);
    out.member("serialNumber", controller.serialNumber);
    out.member("firmware", controller.firmware);
    out.member("boardId", hexText(controller.boardId, 8));
    out.member("vendorId", hexText(controller.vendorId, 4));
    out.member("deviceId", hexText(controller.deviceId, 4));
    writeControllerPathFields(out, controller);
    // Address 0 stands for none. Others are written with all 16 digits, since hexText alone takes
    // only 32 bits.
    if (controller.sasAddress != 0)
        out.member("sasAddress", wideHexText(controller.sasAddress));
    writePci(out, controller.pci);
    writeCache(out, controller.cache);
    // Without batteries the whole object is left out, and a status that is set all the same is not
    // written.
    if (controller.battery.count != 0) {
        out.openObject("battery");
        out.member("count", controller.battery.count);
        out.member("status", controller.battery.status);
        out.closeObject();
    }
    // From here on the functions write into the controller's object, which stays open until the
    // end. Moving a call moves its fields in the text of each controller.
    writeStorage(out, controller);
    writeControllerRoles(out, controller);
    writeControllerTuning(out, controller);
    writeControllerSettings(out, controller);
    writeSpareActivation(out, controller);
    writeConfigurationArea(out, controller);
    writePresentation(out, controller);
    writeBackgroundActivity(out, controller);
    writeServerNames(out, controller);
    writePerformanceMonitoring(out, controller);
    writeSerialOutput(out, controller);
    writeSerialOutputLogs(out, controller);
    out.listIfAny("tapes", controller.tapes, writeTape);
    out.listIfAny("remoteControllers", controller.remoteControllers, writeRemoteController);
    out.closeObject();
}

void writeFault(JsonTextWriter& out, const FaultDescription& fault)
{
    // For fields where 0 means not set: such a field is left out, so a 0 given on purpose cannot
    // be told from a missing one.
    const auto number = [&](const char* name, unsigned field) {
        if (field != 0)
            out.member(name, field);
    };
    out.openObject();
    out.member("kind", fault.kind);
    // A fault is tied to a device or to a controller's number, not both: when a device is named,
    // the number is not written.
    if (fault.device.empty())
        out.member("controller", fault.controller);
    else
        out.member("device", fault.device);
    // Here it is presence that is tested, not the value, so tape 0 is written.
    if (fault.tape)
        out.member("tape", *fault.tape);
    // Command 0 is a real value here and goes out as "0x00"; only a fault that names no command
    // lacks the field. The same holds for the SCSI command below.
    if (fault.controllerCommand)
        out.member("controllerCommand", hexText(*fault.controllerCommand, 2));
    if (fault.scsiCommand)
        out.member("scsiCommand", hexText(*fault.scsiCommand, 2));
    number("commandStatus", fault.commandStatus);
    number("scsiStatus", fault.scsiStatus);
    out.memberIfAny("sense", fault.sense);
    number("seconds", fault.seconds);
    out.memberIfAny("clock", fault.clock);
    out.memberIfAny("record", fault.record);
    number("length", fault.length);
    number("afterDiscoveries", fault.afterDiscoveries);
    number("hostStatus", fault.hostStatus);
    out.closeObject();
}

void writeMedium(JsonTextWriter& out, const RemovableMediumDescription& medium)
{
    out.openObject();
    out.member("name", medium.name);
    out.member("size", formatSize(medium.sizeBytes));
    out.memberIfAny("folder", medium.folder);
    out.closeObject();
}

void writeBootDevice(JsonTextWriter& out, const BootDeviceDescription& device)
{
    out.openObject();
    out.member("type", device.type);
    // Uses the same form as a controller's address, so domain 0 is left out here too.
    writePci(out, device.pci);
    out.member("description", device.description);
    out.closeObject();
}

} // namespace

std::string writeMachine(const Machine& machine)
{
    JsonTextWriter out;
    out.openObject();
    // The user's object is closed before the system is written; otherwise "system" and all that
    // follows would end up inside "user".
    out.openObject("user");
    out.member("name", machine.user.name);
    out.member("uid", machine.user.uid);
    out.closeObject();
    writeSystem(out, machine.system);
    out.list("controllers", machine.controllers, writeControllerObject);
    out.listIfAny("removableMedia", machine.removableMedia, writeMedium);
    out.listIfAny("bootDevices", machine.bootDevices, writeBootDevice);
    out.memberIfAny("systemVariables", machine.systemVariables);
    out.listIfAny("faults", machine.faults, writeFault);
    out.memberIfAny("commandRecord", machine.commandRecord);
    writeAdapters(out, machine);
    writeManagementBoard(out, machine);
    out.closeObject();
    return out.take(true);
}

std::string writeController(const ControllerDescription& controller)
{
    // A fresh writer knows nothing of the depth at which the controller stands in a whole file, so
    // whoever puts this text into one has to indent its later lines, as splicedMachineText does.
    JsonTextWriter out;
    writeControllerObject(out, controller);
    return out.take();
}

} // namespace Simulator
