#pragma once

#include <optional>
#include <string>
#include <vector>

// What a machine file says about how a controller reaches a drive or a tape drive beyond its
// place: its phys and their link rates, its redundant paths, the authentication of its
// carrier, whether it answers Identify Physical Drive at all, its physical block size, and a
// tape drive's own address
// and identity. Every field is optional; without it a device has no phys, one path, no
// carrier and answers every read.
namespace Simulator {

// One phy's negotiated link rate, by its machine-file name ("6.0 Gbps", "not attached", ...).
using PhyRate = std::string;

// One path from the controller to a device: the port and box it is reached through, whether
// it is the active one and whether it has failed.
struct DevicePathDescription {
    std::string port;
    unsigned box = 0;
    bool active = false;
    bool failed = false;
    bool operator==(const DevicePathDescription&) const = default;
};

// The carrier's authentication: "none" (the drive sits in no authenticating carrier),
// "authenticated", "no communication" or "failed"; the drive's own result, "authenticated"
// or "failed"; the carrier's firmware versions.
struct CarrierDescription {
    std::string authentication = "none";
    std::string drive = "authenticated";
    unsigned applicationVersion = 0;
    unsigned bootloaderVersion = 0;

    bool present() const { return authentication != "none" || drive != "authenticated" || applicationVersion != 0 || bootloaderVersion != 0; }
    bool operator==(const CarrierDescription&) const = default;
};

struct DriveConditions {
    std::vector<PhyRate> phys;
    std::vector<DevicePathDescription> paths;
    CarrierDescription carrier;
    // The drive answers Identify Physical Drive with an error: its size and identity are
    // unknown to the program.
    bool unreadable = false;
    // Its physical block holds two to this many 512-byte logical blocks.
    unsigned physicalBlockExponent = 0;
    // The configuration text of its copy of the controller's configuration-data area, when it
    // differs from the controller's.
    std::optional<std::string> configurationCopy;
    // The sanitize methods the drive can erase with ("crypto", "block", "overwrite"); none: it
    // cannot sanitize.
    std::optional<std::vector<std::string>> sanitize;
    bool operator==(const DriveConditions&) const = default;
};

// A tape drive's own place (`placed`: the file gives one), firmware revision, the maker's
// product id and its disaster-recovery mode; empty texts take the emulated tape drives' usual ones.
struct TapeConditions {
    bool placed = false;
    std::string port;
    unsigned box = 0;
    unsigned bay = 0;
    std::string revision;
    std::string productId;
    std::vector<DevicePathDescription> paths;
    // The disaster-recovery (bootable-tape) mode: the drive has none, or has it switched off,
    // or on (then it answers as a CD-ROM drive).
    enum class DisasterRecoveryMode { none, disabled, enabled };
    DisasterRecoveryMode disasterRecoveryMode = DisasterRecoveryMode::none;
    bool operator==(const TapeConditions&) const = default;
};

// A subcomponent firmware version an enclosure processor reports: the component's kind
// ("sep", "backplane", "fanControl", "healthMonitor", "ledDisplay", "switchModule",
// "powerSupply") and its version text ("1.20").
struct ComponentVersionDescription {
    std::string component;
    std::string version;
    bool operator==(const ComponentVersionDescription&) const = default;
};

// An enclosure processor's firmware revision (empty: the usual one), the subcomponent versions
// it lists, and its settings: the configuration mode saved in non-volatile memory and the one
// in force (0 to 7), and drive zoning.
struct EnclosureProcessorDescription {
    std::string firmware;
    std::vector<ComponentVersionDescription> versions;
    // The versions of the elements its enclosure-services pages list (ProcessorDiagnosticPages.h).
    std::vector<ComponentVersionDescription> elementVersions;
    unsigned savedMode = 0;
    unsigned currentMode = 0;
    bool zoning = false;
    // The expander-chip revision of the maker's SAS expander card; such a processor's buffer
    // 0xD0 holds the revision record instead of subcomponent versions.
    std::optional<unsigned> asicRevision;

    bool present() const
    {
        return !firmware.empty() || !versions.empty() || !elementVersions.empty() || savedMode != 0 || currentMode != 0 || zoning ||
               asicRevision.has_value();
    }
    bool operator==(const EnclosureProcessorDescription&) const = default;
};

} // namespace Simulator
