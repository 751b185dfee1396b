#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/Blocks.h"

// The host adapters of the simulated machine that are not array controllers, as an
// administrator describes them: plain SAS/SATA adapters with their drives, SAS adapters
// behind the CSMI control node with the expanders and end devices of their domain, and the
// Fibre Channel adapters of the vendor libraries with the remote ports they see.
namespace Simulator {

struct PciAddress {
    unsigned domain = 0;
    unsigned bus = 0;
    unsigned device = 0;
    unsigned function = 0;
    bool operator==(const PciAddress&) const = default;
};

// A device that answers SCSI commands: a disk, an enclosure processor, a tape drive or a
// CD-ROM drive.
struct EndDeviceDescription {
    std::string name;         // unique among the adapters' devices; faults name it
    std::string kind;         // "disk", "enclosure", "tape", "cdrom"
    std::string protocol;     // "sas" or "sata" (a disk behind a SCSI/ATA translation)
    std::uint64_t sizeBytes = 0;
    std::string vendor;       // 8 characters of INQUIRY data
    std::string model;        // 16 characters
    std::string revision;     // 4 characters
    std::string serialNumber;
    std::uint64_t sasAddress = 0;            // also its world-wide name
    unsigned bays = 0;                       // an enclosure's slots
    bool solidState = false;                 // a disk that does not rotate
    std::uint32_t blockLength = BLOCK_BYTES; // a disk's block, as READ CAPACITY gives it
    bool integrityWord = true;               // a SATA disk's identify data end in the signed checksum

    bool isDisk() const { return kind == "disk"; }
    bool isSata() const { return protocol == "sata"; }
    bool operator==(const EndDeviceDescription&) const = default;
};

// A drive on a plain adapter at channel:target:lun.
struct PlainDriveDescription {
    unsigned channel = 0;
    unsigned target = 0;
    unsigned lun = 0;
    EndDeviceDescription device;
    bool operator==(const PlainDriveDescription&) const = default;
};

struct HostAdapterDescription {
    std::string name;
    std::string driver;  // the SCSI host's kernel driver, its proc_name ("mpt2sas")
    unsigned uniqueId = 0;
    PciAddress pci;
    std::uint16_t subsystemVendorId = 0;
    std::uint16_t subsystemDeviceId = 0;
    std::vector<PlainDriveDescription> drives;
    bool operator==(const HostAdapterDescription&) const = default;
};

struct ExpanderDescription {
    std::string name;
    std::string kind = "edge"; // "edge" or "fanout"
    std::uint64_t sasAddress = 0;
    unsigned phys = 0;
    bool operator==(const ExpanderDescription&) const = default;
};

// One end of a SAS link: a phy of the adapter or of an expander, or an end device.
struct SasEndpoint {
    enum class Kind { adapter, expander, device };
    Kind kind = Kind::device;
    unsigned index = 0; // of the expander or the device in its adapter's lists
    unsigned phy = 0;
    bool operator==(const SasEndpoint&) const = default;
};

struct SasLinkDescription {
    SasEndpoint from;
    SasEndpoint to;
    bool virtualPhy = false; // the expander phy of `from` is a virtual one
    bool operator==(const SasLinkDescription&) const = default;
};

struct CsmiAdapterDescription {
    std::string name;
    std::string controlNode = "mpt2ctl"; // "mpt2ctl" or "mptctl"
    unsigned controllerNumber = 0;
    std::string serialNumber;
    unsigned firmware[4] = {};
    unsigned bios[4] = {};
    unsigned slot = 0;
    PciAddress pci;
    // Subsystem vendor identifier in bits 15-0, subsystem identifier in bits 31-16.
    std::uint32_t boardId = 0;
    unsigned controllerClass = 5;
    std::uint32_t flags = 0x11;
    std::string status = "ok"; // "ok" or "failed"
    std::uint32_t configurationReturnCode = 0; // what the configuration request answers
    std::uint64_t sasAddress = 0;
    unsigned phys = 8;
    std::vector<ExpanderDescription> expanders;
    std::vector<EndDeviceDescription> devices;
    std::vector<SasLinkDescription> links;
    bool operator==(const CsmiAdapterDescription&) const = default;
};

struct RemotePortDescription {
    std::string name;
    std::uint64_t nodeWwn = 0;
    std::uint64_t portWwn = 0;
    std::uint32_t fcId = 0;
    std::string state = "online"; // "online", "offline"
    std::optional<unsigned> controller;       // a controller of driver "fibre" behind the port
    std::optional<EndDeviceDescription> device; // or another device
    bool operator==(const RemotePortDescription&) const = default;
};

struct FibrePortDescription {
    std::uint64_t nodeWwn = 0;
    std::uint64_t portWwn = 0;
    std::uint32_t fcId = 0;
    std::string state = "online"; // "online", "offline", "linkdown"
    std::vector<RemotePortDescription> remotePorts;
    bool operator==(const FibrePortDescription&) const = default;
};

struct FibreAdapterDescription {
    std::string name; // as the library names it
    std::string manufacturer;
    std::string serialNumber;
    std::string model;
    std::string modelDescription;
    std::string hardwareVersion;
    std::string driverVersion;
    std::string optionRomVersion;
    std::string firmwareVersion;
    std::string driverName;
    std::uint64_t nodeWwn = 0;
    PciAddress pci;
    // The slot the system ROM's routing table gives the adapter; none: not in the table.
    std::optional<unsigned> slot;
    std::uint16_t subsystemVendorId = 0;
    std::uint16_t subsystemDeviceId = 0;
    std::vector<FibrePortDescription> ports;
    bool operator==(const FibreAdapterDescription&) const = default;
};

// One vendor library with the adapters it serves.
struct FibreLibraryDescription {
    std::string library;                    // "emulex" or "qlogic"
    std::uint32_t loadStatus = 0;           // what TRSFC_LoadLibrary answers
    std::vector<std::string> missingEntries; // entry points it does not export
    std::vector<FibreAdapterDescription> adapters;
    bool operator==(const FibreLibraryDescription&) const = default;
};

} // namespace Simulator
