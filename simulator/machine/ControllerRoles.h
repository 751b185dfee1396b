#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a machine file says about a controller's place among other controllers and in its
// chassis: the storage system it belongs to, the world-wide names it reports, its role in a
// redundant pair, and the logical drives it boots from. Every field is optional; without it a
// controller stands alone and boots from no logical drive.
namespace Simulator {

// A controller of a redundant pair: the pair's mode ("active-standby", "primary-secondary",
// "asymmetric active-active", "symmetric active-active"), whether this controller is the
// preferred one (active or primary), the chassis slot it sits in (1 or 2), and the reason the
// pair failed (0: it did not).
struct RedundancyDescription {
    std::string mode;
    bool preferred = true;
    unsigned chassisSlot = 1;
    unsigned failureReason = 0;
    // Asymmetric active-active: the controllers change the ownership of logical drives only
    // when told (explicit), rather than on their own (implicit, the default).
    bool explicitSubmode = false;
    // The preferred controller can disable its partner (the disable-other mode of the
    // redundancy reply).
    bool disableOther = false;

    bool present() const { return !mode.empty(); }
    bool operator==(const RedundancyDescription&) const = default;
};

// A logical drive of a remote controller: the remote controller's place in the host's list and
// the drive's number.
struct RemoteVolume {
    unsigned controller = 0;
    unsigned logicalDrive = 0;
    bool operator==(const RemoteVolume&) const = default;
};

struct ControllerRoles {
    // The chassis's serial number; empty: the controller's own serial number. Controllers of
    // one chassis serial number form one storage system.
    std::string chassisSerialNumber;
    // World-wide port and node names in Sense Subsystem Information; 0: not reported.
    std::uint64_t portName = 0;
    std::uint64_t nodeName = 0;
    RedundancyDescription redundancy;
    // Who holds a storage system's configuration lock: "this host", "another host", or empty
    // for nobody.
    std::string configurationLock;
    // The storage system's name in its controller parameters (at most 32 printable
    // characters); empty: none, and the storage system shows its chassis serial number.
    std::string boxName;
    // The controller runs as a plain host bus adapter (the mode bits of its NVRAM flags).
    bool hbaModeEnabled = false;
    // The logical drives named by number as the controller's boot volumes.
    std::optional<unsigned> primaryBootVolume;
    std::optional<unsigned> secondaryBootVolume;
    // Or, in place of one of them, a logical drive of one of its remote controllers.
    std::optional<RemoteVolume> primaryRemoteBootVolume;
    std::optional<RemoteVolume> secondaryRemoteBootVolume;
    bool operator==(const ControllerRoles&) const = default;
};

} // namespace Simulator
