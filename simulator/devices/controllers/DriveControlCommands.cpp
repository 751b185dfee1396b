#include "simulator/devices/controllers/DriveControlCommands.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "simulator/devices/WriteThrough.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/RaidLevel.h"

namespace Simulator {

namespace {

// An older-family controller numbers its drives from 128 in the fail payload.
constexpr unsigned LEGACY_DRIVE_NUMBER_BASE = 128;

constexpr char FAILED[] = "failed";

// The failure reasons of the Identify reply.
constexpr std::uint8_t NO_FAILURE = 0;
constexpr std::uint8_t FAILED_OTHERWISE = 1;
constexpr std::uint8_t FAIL_DRIVE_COMMAND = 4;
constexpr char DEGRADED[] = "interim recovery";

// The drive the payload names, when the controller has it.
std::optional<unsigned> failedDriveIndex(const ControllerDescription& controller, const LegacyCommand& command)
{
    std::uint16_t named = 0;
    if (command.length < sizeof named)
        return std::nullopt;
    std::memcpy(&named, command.data, sizeof named);
    unsigned index = named;
    if (!controller.isSas()) {
        if (named < LEGACY_DRIVE_NUMBER_BASE)
            return std::nullopt;
        index = named - LEGACY_DRIVE_NUMBER_BASE;
    }
    if (index >= controller.drives.size())
        return std::nullopt;
    return index;
}

// The failed drives a level rides out: its parity drives, or all copies of a block but one.
unsigned toleratedFailures(const std::string& raid)
{
    const std::optional<RaidLevel> level = raidLevelNamed(raid);
    if (!level)
        return 0;
    return level->parityDrives != 0 ? level->parityDrives : level->copies - 1;
}

// The array's logical drives after one of its data drives failed.
void degradeArray(const ControllerDescription& controller, ArrayDescription& array)
{
    const auto failedDrives = static_cast<unsigned>(std::count_if(array.drives.begin(), array.drives.end(), [&](const std::string& location) {
        const std::optional<unsigned> number = driveNumberAt(controller, location);
        return number && controller.drives[*number].status == FAILED;
    }));
    for (LogicalDriveDescription& drive : array.logicalDrives) {
        if (failedDrives > toleratedFailures(drive.raid))
            drive.status = FAILED;
        else if (drive.status != FAILED)
            drive.status = DEGRADED;
    }
}

// Clears one reason the controller holds the addressed logical drive.
CommandOutcome releaseLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command,
                                   bool VolumeHoldDescription::*reason)
{
    const auto change = [&](ControllerDescription& controller) {
        LogicalDriveDescription* drive = logicalDriveToChange(controller, command.unit);
        if (drive == nullptr)
            return Write::refused;
        if (!(drive->hold.*reason))
            return Write::unchanged;
        drive->hold.*reason = false;
        return Write::changed;
    };
    return writeThrough(store, path, change, CommandOutcome{});
}

} // namespace

CommandOutcome failPhysicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const auto change = [&](ControllerDescription& controller) {
        const std::optional<unsigned> index = failedDriveIndex(controller, command);
        if (!index)
            return Write::refused;
        if (controller.drives[*index].status == FAILED)
            return Write::unchanged;
        PhysicalDriveDescription& drive = controller.drives[*index];
        drive.status = FAILED;
        drive.failedByCommand = true;
        const std::string location = drive.location();
        for (ArrayDescription& array : controller.arrays) {
            if (std::find(array.drives.begin(), array.drives.end(), location) != array.drives.end())
                degradeArray(controller, array);
        }
        return Write::changed;
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

CommandOutcome bypassVolumeState(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    return releaseLogicalDrive(store, path, command, &VolumeHoldDescription::expandFailure);
}

CommandOutcome acceptMediaExchange(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    return releaseLogicalDrive(store, path, command, &VolumeHoldDescription::mediaExchangeReady);
}

std::uint8_t lastFailureReason(const PhysicalDriveDescription& drive)
{
    if (drive.status != FAILED)
        return NO_FAILURE;
    return drive.failedByCommand ? FAIL_DRIVE_COMMAND : FAILED_OTHERWISE;
}

void describeVolumeHold(LOGICAL_DRIVE_STATUS& reply, const LogicalDriveDescription& drive)
{
    reply.bExpandFailure = drive.hold.expandFailure ? 1 : 0;
    reply.bMediaExchanged = drive.hold.mediaExchangeReady ? 1 : 0;
}

} // namespace Simulator
