#include <algorithm>

#include "simulator/devices/controllers/BackgroundTransformations.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/machine/MachineConsistency.h"

// How a logical drive's status and progress show in its status reply.
namespace Simulator {

namespace {

constexpr std::uint8_t ERASE_IN_PROGRESS = 0x80;
constexpr std::uint8_t NO_BIG_DRIVE = 0xFF;
constexpr std::uint16_t NO_EXTENDED_DRIVE = 0xFFFF;
constexpr std::uint8_t LEGACY_INDEX_BIT = 0x80;
constexpr std::uint32_t COUNT_IN_BIG_FIELD = 0xFFFFFFFF;
constexpr unsigned WHOLE = 100;

struct StatusCode {
    const char* status;
    std::uint8_t code;
};

constexpr StatusCode STATUS_CODES[] = {
    {"ok", 0},          {"failed", 1},     {"interim recovery", 3},      {"ready for recovery", 4},
    {"recovering", 5},  {"expanding", 10}, {"queued for expansion", 12}, {"erasing", 0},
    {"initializing", 18},
};

// The status a logical drive reports and the percent done of what it runs: a transformation
// under way speaks for itself, else the machine file's status and progress stand.
struct ShownProgress {
    std::string status;
    unsigned percent;
    bool rebuilding;
};

ShownProgress shownProgress(const ControllerDescription& controller, const LogicalDriveAt& at)
{
    const LogicalDriveDescription& drive = *at.drive;
    if (const std::optional<TransformationView> view = transformationView(controller, *at.array, drive))
        return {view->status, view->percent, view->status == "recovering" || view->status == "ready for recovery"};
    if (drive.transformation)
        return {drive.status, WHOLE, false}; // run its time: nothing left
    return {drive.status, drive.health.progress, true};
}

// The blocks a running transformation covers: per drive for a rebuild or an initialization,
// of the volume for an expansion.
std::uint64_t transformedBlocks(const LogicalDriveAt& at, const std::string& status)
{
    if (status == "expanding" || status == "queued for expansion")
        return logicalDriveBlocks(*at.drive);
    return blocksPerDrive(*at.drive, static_cast<unsigned>(at.array->drives.size()));
}

std::uint64_t blocksLeft(const LogicalDriveAt& at, const ShownProgress& shown)
{
    const std::uint64_t blocks = transformedBlocks(at, shown.status);
    if (shown.status == "ready for recovery" || shown.status == "queued for expansion")
        return blocks;
    const unsigned done = std::min(shown.percent, WHOLE);
    return blocks - blocks * done / WHOLE;
}

} // namespace

std::uint8_t volumeStatusCode(const std::string& status)
{
    for (const StatusCode& entry : STATUS_CODES) {
        if (status == entry.status)
            return entry.code;
    }
    return 0;
}

void describeVolumeProgress(LOGICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, const LogicalDriveAt& at)
{
    const LogicalDriveDescription& drive = *at.drive;
    const ShownProgress shown = shownProgress(controller, at);
    reply.bUnitStatus = volumeStatusCode(shown.status);
    if (shown.status == "erasing")
        reply.bUnitFlags |= ERASE_IN_PROGRESS;
    const std::uint64_t left = blocksLeft(at, shown);
    reply.dwBlocksLeftToRecover = left >= COUNT_IN_BIG_FIELD ? COUNT_IN_BIG_FIELD : static_cast<std::uint32_t>(left);
    reply.qwBigBlocksLeftToRecover = left;
    reply.bBigDriveRebuilding = NO_BIG_DRIVE;
    reply.wExtendedDriveRebuilding = NO_EXTENDED_DRIVE;
    // A rebuild that has run its time names no drive any more.
    const std::optional<unsigned> rebuilding = shown.rebuilding ? driveNumberAt(controller, drive.health.rebuildingDrive) : std::nullopt;
    if (!rebuilding)
        return;
    // A drive the byte cannot name is given in the 16-bit field.
    if (*rebuilding >= NO_BIG_DRIVE)
        reply.wExtendedDriveRebuilding = static_cast<std::uint16_t>(*rebuilding);
    else
        reply.bBigDriveRebuilding = static_cast<std::uint8_t>(controller.isSas() ? *rebuilding : (*rebuilding | LEGACY_INDEX_BIT));
}

} // namespace Simulator
