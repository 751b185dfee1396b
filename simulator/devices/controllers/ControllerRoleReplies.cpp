#include "simulator/devices/controllers/ControllerRoleReplies.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/ControllerRoleFields.h"

namespace Simulator {

namespace {

// The mode bits of the redundancy reply, one per name of redundancyModeNames().
constexpr std::uint8_t MODE_BITS[] = {0x01, 0x02, 0x08, 0x10};
// bSupportedControllerModes: the controller can disable its partner.
constexpr std::uint8_t DISABLE_OTHER_MODE = 0x04;
// bControllerStatus: this controller is the preferred one of its pair.
constexpr std::uint8_t PREFERRED = 0x04;
// wMoreSlotControlFlags: ownership changes are explicit.
constexpr std::uint16_t EXPLICIT_SUBMODE = 0x0001;
// bNVRAMFlags: both bits set while the controller runs as a host bus adapter.
constexpr std::uint8_t HBA_MODE_BITS = 0x0C;

std::uint8_t modeBit(const std::string& mode)
{
    const std::vector<std::string>& names = redundancyModeNames();
    const auto found = std::find(names.begin(), names.end(), mode);
    return found == names.end() ? 0 : MODE_BITS[found - names.begin()];
}

// A world-wide name, most significant byte first; 0 leaves the field empty.
template <class Element>
void putName(Element (&field)[8], std::uint64_t name)
{
    Bytes::putBig64(reinterpret_cast<std::uint8_t*>(field), name);
}

template <std::size_t N>
void putIdentifier(char (&field)[N], const std::optional<std::string>& identifier)
{
    if (identifier)
        std::memcpy(field, identifier->data(), std::min(N, identifier->size()));
}

// The identifier of a boot volume: the controller's own logical drive, else the remote one.
std::optional<std::string> bootIdentifier(const ControllerDescription& controller, const std::optional<unsigned>& number,
                                          const std::optional<RemoteVolume>& remote)
{
    if (const std::optional<LogicalDriveAt> at = number ? logicalDriveNumbered(controller, *number) : std::nullopt)
        return logicalDriveIdentifier(controller, *at->drive);
    return remote ? remoteVolumeIdentifier(controller, *remote) : std::nullopt;
}

} // namespace

void describeRedundancy(REDUNDANT_CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller)
{
    const RedundancyDescription& redundancy = controller.roles.redundancy;
    if (!redundancy.present())
        return;
    const std::uint8_t mode = modeBit(redundancy.mode);
    reply.bSupportedControllerModes = redundancy.disableOther ? mode | DISABLE_OTHER_MODE : mode;
    reply.bCurrentControllerMode = mode;
    reply.bControllerStatus = redundancy.preferred ? PREFERRED : 0;
    reply.bRedundantFailureReason = static_cast<std::uint8_t>(redundancy.failureReason);
    reply.bSlotControlFlags = static_cast<std::uint8_t>(redundancy.chassisSlot - 1);
    if (redundancy.explicitSubmode)
        reply.wMoreSlotControlFlags |= EXPLICIT_SUBMODE;
}

void describeSubsystemNames(SUBSYSTEM_PARAMETERS& reply, const ControllerDescription& controller)
{
    const ControllerRoles& roles = controller.roles;
    if (!roles.chassisSerialNumber.empty())
        Bytes::putText(reply.sChassisSerialNumber, roles.chassisSerialNumber, '\0');
    putName(reply.bPortName, roles.portName);
    putName(reply.bNodeName, roles.nodeName);
}

void describeBootVolumes(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller)
{
    const ControllerRoles& roles = controller.roles;
    putIdentifier(reply.sPrimaryBootLUN, bootIdentifier(controller, roles.primaryBootVolume, roles.primaryRemoteBootVolume));
    putIdentifier(reply.sSecondaryBootLUN,
                  bootIdentifier(controller, roles.secondaryBootVolume, roles.secondaryRemoteBootVolume));
}

void describeNameAndMode(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller)
{
    Bytes::putText(reply.sHardwareName, controller.roles.boxName, '\0');
    if (controller.roles.hbaModeEnabled)
        reply.bNVRAMFlags |= HBA_MODE_BITS;
}

void forgetBootVolume(ControllerDescription& controller, unsigned number)
{
    for (std::optional<unsigned>* volume : {&controller.roles.primaryBootVolume, &controller.roles.secondaryBootVolume}) {
        if (*volume == number)
            volume->reset();
    }
}

} // namespace Simulator
