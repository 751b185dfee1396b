#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/AdapterDescription.h"
#include "simulator/machine/Blocks.h"
#include "simulator/machine/BoardDescription.h"
#include "simulator/machine/ConfigurationAreaDescription.h"
#include "simulator/machine/ControllerRoles.h"
#include "simulator/machine/ControllerSettings.h"
#include "simulator/machine/ControllerTuning.h"
#include "simulator/machine/DriveConditions.h"
#include "simulator/machine/EnclosureModules.h"
#include "simulator/machine/HealthDescription.h"
#include "simulator/machine/MaintenanceState.h"
#include "simulator/machine/MonitoringDescription.h"
#include "simulator/machine/SerialOutputLogsDescription.h"
#include "simulator/machine/TransformationDescription.h"
#include "simulator/machine/VolumeDescription.h"
#include "simulator/machine/VolumeHoldDescription.h"
#include "simulator/machine/VolumeRecordDescription.h"

// The simulated machine as an administrator describes it: its controllers with their drives,
// arrays, logical drives and enclosures, its system identity and user, its removable media,
// its boot devices and system environment variables, and the faults to inject. Every
// structure the emulated devices answer with is derived from this.
namespace Simulator {

struct PhysicalDriveDescription {
    std::string port;   // "1I"; empty: the drive is named by box and bay alone
    unsigned box = 0;
    unsigned bay = 0;
    std::uint64_t sizeBytes = 0;
    std::string type;   // "sas", "sata" or "ssd"
    std::string status; // "ok" or "failed"
    bool failedByCommand = false; // failed by Fail Physical Drive (0xF1)
    std::string serialNumber;
    std::string model;
    std::string interface; // "sas" or "sata"; empty: by the type
    DriveHealth health;
    DriveConditions conditions;

    // "1I:1:3" (or "1:3" without a port), the way administrators name a drive.
    std::string location() const { return (port.empty() ? "" : port + ":") + std::to_string(box) + ":" + std::to_string(bay); }
    bool operator==(const PhysicalDriveDescription&) const = default;
};

struct PartitionDescription {
    std::uint64_t sizeBytes = 0;
    std::string mountPoint; // empty: not mounted
    bool operator==(const PartitionDescription&) const = default;
};

struct LogicalDriveDescription {
    unsigned number = 0;           // the controller's logical-drive number
    std::string raid;              // "0", "1", "1+0", "5", "6"
    std::uint64_t sizeBytes = 0;
    unsigned stripeKiB = 256;
    std::string status = "ok";
    std::string uniqueId;          // 32 hexadecimal digits, the VPD page 0x83 identifier
    std::string label;
    bool visible = true;           // registered with the operating system
    std::string mountPoint;        // the whole disk mounted there; empty: not mounted
    std::vector<PartitionDescription> partitions;
    BlockStore blocks;
    VolumeHealth health;
    VolumeRoleDescription roles;
    VolumePlacementDescription placement;
    VolumeRecordDescription record;
    bool arrayAccelerator = true;  // the controller's cache serves it
    VolumeHoldDescription hold;    // held out of service until re-enabled
    // A storage system in asymmetric active-active mode: the chassis slot (1 or 2) of the
    // controller that serves it, in the LUN-ownership maps of the redundant parameters.
    unsigned preferredChassisSlot = 1;
    // A geometry change running in the background; none: the drive is at rest.
    std::optional<TransformationDescription> transformation;
    bool operator==(const LogicalDriveDescription&) const = default;
};

struct ArrayDescription {
    std::string name;                     // "A", "B", ...
    std::vector<std::string> drives;      // drive locations
    std::vector<std::string> spares;
    std::vector<LogicalDriveDescription> logicalDrives;
    bool operator==(const ArrayDescription&) const = default;
};

struct EnclosureDescription {
    std::string port;
    unsigned box = 0;
    unsigned bays = 0;
    std::string model;
    std::string serialNumber;
    // The phys of the enclosure's expander; 0 when the enclosure has none.
    unsigned expanderPhys = 0;
    EnclosureProcessorDescription processor;
    EnclosureModules modules;
    bool operator==(const EnclosureDescription&) const = default;
};

// A tape drive on a controller; its place in the controller's list is its position in the
// controller's tape map.
struct TapeDriveDescription {
    std::string model;
    std::string serialNumber;
    TapeConditions conditions;
    bool operator==(const TapeDriveDescription&) const = default;
};

struct CacheDescription {
    unsigned sizeMiB = 0;
    std::uint64_t sizeKiB() const { return std::uint64_t{sizeMiB} * 1024; }
    unsigned readPercent = 25;
    unsigned writePercent = 75;
    // Why the controller disabled its cache (its disable code, 0 to 31), and whether for good;
    // none: the cache runs.
    std::optional<unsigned> disableCode;
    bool permanentlyDisabled = false;
    // The flash memory of the cache module is not attached.
    bool flashDetached = false;
    // Whether the cache also writes without a good battery; none: the firmware has no such
    // switch.
    std::optional<bool> noBatteryWriteCache;
    bool operator==(const CacheDescription&) const = default;
};

struct BatteryDescription {
    unsigned count = 0;
    std::string status = "ok"; // "ok", "charging" or "failed"
    bool operator==(const BatteryDescription&) const = default;
};

struct ControllerDescription {
    std::string model;
    std::string family; // "legacy" or "sas"
    unsigned slot = 0;
    std::string serialNumber;
    std::string firmware;
    // Subsystem vendor identifier in bits 31-16, subsystem identifier in bits 15-0.
    std::uint32_t boardId = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t deviceId = 0;
    // The SAS address of the first port of a SAS-family controller, the next ports counting
    // on from it; 0: derived from the serial number.
    std::uint64_t sasAddress = 0;
    PciAddress pci;
    CacheDescription cache;
    BatteryDescription battery;
    std::vector<PhysicalDriveDescription> drives;
    std::vector<ArrayDescription> arrays;
    std::vector<EnclosureDescription> enclosures;
    ControllerHealth health;
    std::vector<TapeDriveDescription> tapes;
    // External array controllers (the older family) or enclosure controllers (the SAS family)
    // that the controller reaches; they are of the controller's family and have no slot, PCI
    // location, cache or remote controllers of their own.
    std::vector<ControllerDescription> remoteControllers;
    ControllerRoles roles;
    ControllerTuning tuning;
    ControllerSettings settings;
    // `spareActivation` (SpareActivationField.h); empty when the file does not give it.
    std::string spareActivation;
    MaintenanceState maintenance;
    BackgroundActivityDescription background;
    // A storage system's (driver "fibre") access list.
    PresentationDescription presentation;
    ConfigurationAreaDescription configurationArea;
    PerformanceMonitoringDescription performanceMonitoring;
    // A storage system's serial output ring.
    std::optional<SerialOutputDescription> serialOutput;
    // The management agent's serial-output log files of the controller (`serialOutputLogs`).
    std::optional<SerialOutputLogsDescription> serialOutputLogs;

    // How the operating system reaches it: "tvork" (the block driver), "nadr" or "ormel" (the
    // hypervisor's nodes), "sg" (SCSI generic on Linux), "fibre" (a storage system behind a
    // Fibre Channel port).
    std::string driver = "tvork";
    // A remote controller behind a host controller, reached through that host.
    bool remote = false;
    // The host access identifier that the controller parameters report (16 characters at
    // most); empty: none set.
    std::string accessId;
    // The total length the identify-controller reply reports, above its own 512 bytes; 0:
    // just those.
    unsigned identifyLength = 0;

    bool isSas() const { return family == "sas"; }
    bool onHostBus() const { return driver != "fibre" && !remote; }
    bool operator==(const ControllerDescription&) const = default;
};

struct RemovableMediumDescription {
    std::string name;   // the /dev/disk/by-id entry without "usb-"
    std::uint64_t sizeBytes = 0;
    std::string folder; // where files written to it go, beside the machine file; empty: memory
    bool operator==(const RemovableMediumDescription&) const = default;
};

struct BootDeviceDescription {
    unsigned type = 0;
    PciAddress pci;
    std::string description;
    bool operator==(const BootDeviceDescription&) const = default;
};

struct FaultDescription {
    std::string kind;              // "status", "timeout", "short", "garbled", "vanish", "host"
    unsigned controller = 0;
    std::optional<unsigned> controllerCommand; // a legacy opcode
    std::optional<unsigned> scsiCommand;       // a SCSI operation code
    unsigned commandStatus = 0;
    unsigned scsiStatus = 0;
    std::string sense;             // hexadecimal sense bytes
    unsigned seconds = 0;
    std::string clock;             // a time-out's clock: "real" (empty) or "machine"
    std::string record;            // a file beside the machine file that notes each hang
    unsigned length = 0;
    unsigned afterDiscoveries = 0;
    unsigned hostStatus = 0;       // the SCSI generic host status of a "host" fault
    std::string device;            // an adapter's device by name, in place of the controller
    std::optional<unsigned> tape;  // one tape drive of the controller, by its place in its list
    bool operator==(const FaultDescription&) const = default;
};

struct SystemDescription {
    std::string hostname = "simulated";
    std::string systemName = "Linux";
    std::string release = "5.15.0-simulated";
    std::string version = "#1 SMP";
    std::string machine = "x86_64";
    std::map<std::string, std::string> environment;
    std::uint32_t driverVersion = 0x20606;
    bool makerRoutingFile = false; // /proc/trspci present
    bool healthDriver = true;
    std::string healthInterface = "3.0";
    bool floppy = false;
    bool hypervisorEdition = false; // the hypervisor edition's program file present
    bool operator==(const SystemDescription&) const = default;
};

struct UserDescription {
    std::string name = "root";
    unsigned uid = 0;
    bool operator==(const UserDescription&) const = default;
};

struct Machine {
    UserDescription user;
    SystemDescription system;
    std::vector<ControllerDescription> controllers;
    std::vector<RemovableMediumDescription> removableMedia;
    std::vector<BootDeviceDescription> bootDevices;
    std::map<std::string, std::string> systemVariables; // name to hexadecimal bytes
    std::vector<FaultDescription> faults;
    std::string commandRecord; // a file beside the machine file that notes each controller command
    std::vector<HostAdapterDescription> hostAdapters;
    std::vector<CsmiAdapterDescription> csmiAdapters;
    std::vector<FibreLibraryDescription> fibreLibraries;
    std::optional<ManagementBoardDescription> managementBoard;
    bool operator==(const Machine&) const = default;
};

} // namespace Simulator
