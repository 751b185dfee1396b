#include "simulator/machine/MachineFileWriter.h"

#include <cstdio>

#include <nlohmann/json.hpp>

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
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/SizeText.h"
#include "simulator/machine/TextEncoding.h"
#include "simulator/machine/TransformationFields.h"

namespace Simulator {

std::string hexText(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string wideHexText(std::uint64_t value)
{
    return hexText(static_cast<std::uint32_t>(value >> 32), 8) + hexText(static_cast<std::uint32_t>(value), 8).substr(2);
}

nlohmann::ordered_json pciJson(const PciAddress& pci)
{
    nlohmann::ordered_json value;
    if (pci.domain != 0)
        value["domain"] = pci.domain;
    value["bus"] = pci.bus;
    value["device"] = pci.device;
    value["function"] = pci.function;
    return value;
}

namespace {

using nlohmann::ordered_json;

ordered_json systemJson(const SystemDescription& system)
{
    const SystemDescription standard;
    ordered_json value = ordered_json::object();
    const auto text = [&](const char* name, const std::string& field, const std::string& usual) {
        if (field != usual)
            value[name] = field;
    };
    text("hostname", system.hostname, standard.hostname);
    text("systemName", system.systemName, standard.systemName);
    text("release", system.release, standard.release);
    text("version", system.version, standard.version);
    text("machine", system.machine, standard.machine);
    if (!system.environment.empty())
        value["environment"] = system.environment;
    const std::uint32_t v = system.driverVersion;
    value["driverVersion"] = std::to_string(v >> 16) + "." + std::to_string(v >> 8 & 0xFF) + "." + std::to_string(v & 0xFF);
    value["makerRoutingFile"] = system.makerRoutingFile;
    value["healthDriver"] = system.healthDriver;
    text("healthInterface", system.healthInterface, standard.healthInterface);
    if (system.floppy)
        value["floppy"] = true;
    if (system.hypervisorEdition)
        value["hypervisorEdition"] = true;
    return value;
}

ordered_json logicalDriveJson(const LogicalDriveDescription& drive)
{
    ordered_json value;
    value["number"] = drive.number;
    value["raid"] = drive.raid;
    value["size"] = formatSize(drive.sizeBytes);
    value["stripeSize"] = std::to_string(drive.stripeKiB) + " KiB";
    value["status"] = drive.status;
    if (!drive.uniqueId.empty())
        value["uniqueId"] = drive.uniqueId;
    if (!drive.label.empty())
        value["label"] = drive.label;
    if (!drive.visible)
        value["visible"] = false;
    if (!drive.mountPoint.empty())
        value["mountPoint"] = drive.mountPoint;
    for (const PartitionDescription& partition : drive.partitions) {
        ordered_json part;
        part["size"] = formatSize(partition.sizeBytes);
        if (!partition.mountPoint.empty())
            part["mountPoint"] = partition.mountPoint;
        value["partitions"].push_back(std::move(part));
    }
    for (const auto& [number, block] : drive.blocks)
        value["blocks"][std::to_string(number)] = toBase64(block);
    writeVolumeHealth(value, drive);
    writeVolumeRoles(value, drive);
    writeVolumePlacement(value, drive);
    writeVolumeRecord(value, drive);
    writeVolumeHold(value, drive);
    writePreferredPath(value, drive);
    writeTransformation(value, drive);
    return value;
}

// What a host controller and a remote controller behind it both have.
void storageJson(const ControllerDescription& controller, ordered_json& value)
{
    value["drives"] = ordered_json::array();
    for (const PhysicalDriveDescription& drive : controller.drives) {
        // Member by member: an initializer list builds and copies a pair for each member, and
        // large machines write thousands of drives.
        ordered_json entry;
        entry["port"] = drive.port;
        entry["box"] = drive.box;
        entry["bay"] = drive.bay;
        entry["size"] = formatSize(drive.sizeBytes);
        entry["type"] = drive.type;
        entry["status"] = drive.status;
        entry["serialNumber"] = drive.serialNumber;
        entry["model"] = drive.model;
        writeDriveHealth(entry, drive);
        writeDriveMaintenance(entry, drive);
        writeDriveConditions(entry, drive);
        writeDriveFailure(entry, drive);
        value["drives"].push_back(std::move(entry));
    }
    for (const ArrayDescription& array : controller.arrays) {
        ordered_json entry;
        entry["name"] = array.name;
        entry["drives"] = array.drives;
        if (!array.spares.empty())
            entry["spares"] = array.spares;
        entry["logicalDrives"] = ordered_json::array();
        for (const LogicalDriveDescription& drive : array.logicalDrives)
            entry["logicalDrives"].push_back(logicalDriveJson(drive));
        value["arrays"].push_back(std::move(entry));
    }
    for (const EnclosureDescription& enclosure : controller.enclosures) {
        ordered_json entry = {{"port", enclosure.port},
                              {"box", enclosure.box},
                              {"bays", enclosure.bays},
                              {"model", enclosure.model},
                              {"serialNumber", enclosure.serialNumber}};
        if (enclosure.expanderPhys != 0)
            entry["expanderPhys"] = enclosure.expanderPhys;
        writeEnclosureProcessor(entry, enclosure);
        writeEnclosureModules(entry, enclosure.modules);
        value["enclosures"].push_back(std::move(entry));
    }
    writeControllerHealth(value, controller);
    writeControllerMaintenance(value, controller);
}

ordered_json controllerJson(const ControllerDescription& controller)
{
    ordered_json value;
    value["model"] = controller.model;
    value["family"] = controller.family;
    if (controller.driver != "tvork")
        value["driver"] = controller.driver;
    value["slot"] = controller.slot;
    value["serialNumber"] = controller.serialNumber;
    value["firmware"] = controller.firmware;
    value["boardId"] = hexText(controller.boardId, 8);
    value["vendorId"] = hexText(controller.vendorId, 4);
    value["deviceId"] = hexText(controller.deviceId, 4);
    writeControllerPathFields(value, controller);
    if (controller.sasAddress != 0)
        value["sasAddress"] = wideHexText(controller.sasAddress);
    value["pci"] = pciJson(controller.pci);
    if (controller.cache.sizeMiB != 0) {
        value["cache"] = {{"size", std::to_string(controller.cache.sizeMiB) + " MiB"},
                          {"readPercent", controller.cache.readPercent},
                          {"writePercent", controller.cache.writePercent}};
        writeCacheCondition(value["cache"], controller.cache);
    }
    if (controller.battery.count != 0)
        value["battery"] = {{"count", controller.battery.count}, {"status", controller.battery.status}};
    storageJson(controller, value);
    writeControllerRoles(value, controller);
    writeControllerTuning(value, controller);
    writeControllerSettings(value, controller);
    writeSpareActivation(value, controller);
    writeConfigurationArea(value, controller);
    writePresentation(value, controller);
    writeBackgroundActivity(value, controller);
    writeServerNames(value, controller);
    writePerformanceMonitoring(value, controller);
    writeSerialOutput(value, controller);
    writeSerialOutputLogs(value, controller);
    for (const TapeDriveDescription& tape : controller.tapes)
        value["tapes"].push_back(tapeJson(tape));
    for (const ControllerDescription& remote : controller.remoteControllers) {
        ordered_json entry;
        entry["model"] = remote.model;
        entry["serialNumber"] = remote.serialNumber;
        entry["firmware"] = remote.firmware;
        entry["boardId"] = hexText(remote.boardId, 8);
        writeControllerPathFields(entry, remote);
        storageJson(remote, entry);
        writeConfigurationArea(entry, remote);
        value["remoteControllers"].push_back(std::move(entry));
    }
    return value;
}

ordered_json faultJson(const FaultDescription& fault)
{
    ordered_json value;
    value["kind"] = fault.kind;
    if (fault.device.empty())
        value["controller"] = fault.controller;
    else
        value["device"] = fault.device;
    if (fault.controllerCommand)
        value["controllerCommand"] = hexText(*fault.controllerCommand, 2);
    if (fault.scsiCommand)
        value["scsiCommand"] = hexText(*fault.scsiCommand, 2);
    const auto number = [&](const char* name, unsigned field) {
        if (field != 0)
            value[name] = field;
    };
    number("commandStatus", fault.commandStatus);
    number("scsiStatus", fault.scsiStatus);
    if (!fault.sense.empty())
        value["sense"] = fault.sense;
    number("seconds", fault.seconds);
    number("length", fault.length);
    number("afterDiscoveries", fault.afterDiscoveries);
    number("hostStatus", fault.hostStatus);
    return value;
}

} // namespace

std::string writeMachine(const Machine& machine)
{
    ordered_json root;
    root["user"] = {{"name", machine.user.name}, {"uid", machine.user.uid}};
    root["system"] = systemJson(machine.system);
    root["controllers"] = ordered_json::array();
    for (const ControllerDescription& controller : machine.controllers)
        root["controllers"].push_back(controllerJson(controller));
    for (const RemovableMediumDescription& medium : machine.removableMedia) {
        ordered_json entry = {{"name", medium.name}, {"size", formatSize(medium.sizeBytes)}};
        if (!medium.folder.empty())
            entry["folder"] = medium.folder;
        root["removableMedia"].push_back(std::move(entry));
    }
    for (const BootDeviceDescription& device : machine.bootDevices)
        root["bootDevices"].push_back({{"type", device.type}, {"pci", pciJson(device.pci)}, {"description", device.description}});
    if (!machine.systemVariables.empty())
        root["systemVariables"] = machine.systemVariables;
    for (const FaultDescription& fault : machine.faults)
        root["faults"].push_back(faultJson(fault));
    writeAdapters(machine, root);
    writeManagementBoard(machine, root);
    return root.dump(2) + "\n";
}

std::string writeController(const ControllerDescription& controller) { return controllerJson(controller).dump(2); }

} // namespace Simulator
