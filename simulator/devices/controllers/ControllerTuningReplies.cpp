/*
 * Turns a controller's tuning into flag bits and numbers in four kinds of reply record. The
 * tuning's present flag gates the optional part: without it, the options are neither reported as
 * supported nor given values, while the priorities, prompt timeout, drive write cache and monitor
 * delay are filled in regardless. Support bits and settings are written by separate calls into
 * separate records, and both test the same flag so that they agree.
 */
#include "simulator/devices/controllers/ControllerTuningReplies.h"

#include <cstddef>

namespace Simulator {

namespace {

// pbFeaturesSupported byte 0: the tuning options (queue depth, elevator sort, monitor and
// performance delay, degraded performance optimization, inconsistency repair).
constexpr std::uint8_t TUNING_OPTIONS = 0x04;
// dwEvenMoreControllerFlags: inconsistency notification control, RAID 1 write buffering and
// its configuration.
constexpr std::uint32_t FIRMWARE_TUNING_FLAGS = 1U << 4 | 1U << 5 | 1U << 6;
// bControllerConfigurationFlags.
constexpr std::uint8_t INCONSISTENCY_REPAIR = 0x04;
constexpr std::uint8_t DEGRADED_PERFORMANCE_OPTIMIZATION = 0x08;
constexpr std::uint8_t INCONSISTENCY_NOTIFICATION = 0x10;
constexpr std::uint8_t RAID1_WRITE_BUFFERING = 0x40;
constexpr std::uint8_t REQUEST_COALESCING_OFF = 0x80;
// bDriveConfigurationFlags.
constexpr std::uint8_t FAIL_DRIVES_WITH_RERAV_ERRORS = 0x40;
// bCacheSupportFlags and bCacheConfigurationFlags: waiting for cache room.
constexpr std::uint8_t WAIT_FOR_CACHE_ROOM = 0x04;
constexpr std::uint16_t AUTOMATIC_QUEUE_DEPTH = 0xFFFF;
constexpr std::uint8_t ELEVATOR_SORT_OFF = 1;
// bDriveConfigurationFlags: the drives' own write cache.
constexpr std::uint8_t DRIVE_WRITE_CACHE_ON = 0x01;

// The priority byte of a priority name: 0 low, from 118 high, medium between.
std::uint8_t priorityByte(const std::string& priority)
{
    constexpr std::uint8_t MEDIUM = 64;
    constexpr std::uint8_t HIGH = 128;
    // A name other than high or medium, an empty one included, counts as low.
    return priority == "high" ? HIGH : priority == "medium" ? MEDIUM : 0;
}

std::uint8_t flagIf(bool set, std::uint8_t flag)
{
    return set ? flag : 0;
}

} // namespace

void describeTuningSupport(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller)
{
    if (!controller.tuning.present)
        return;
    // The support bits are merged into whatever the identify data already holds.
    reply.pbFeaturesSupported[0] |= TUNING_OPTIONS;
    reply.dwEvenMoreControllerFlags |= FIRMWARE_TUNING_FLAGS;
}

void describeTuning(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller)
{
    const ControllerTuning& tuning = controller.tuning;
    reply.bRebuildPriority = priorityByte(tuning.rebuildPriority);
    reply.bExpandPriority = priorityByte(tuning.expandPriority);
    reply.bPOSTPromptTimeout = static_cast<std::uint8_t>(tuning.postPromptTimeout);
    // Set ahead of the check below, because the drives' write cache is reported even by a
    // controller without the tuning options.
    reply.bDriveConfigurationFlags |= flagIf(tuning.driveWriteCache, DRIVE_WRITE_CACHE_ON);
    if (!tuning.present)
        return;
    // A configured depth of 0 means automatic and goes out as 0xFFFF; a depth of 32 goes out as
    // 32.
    reply.wQueueDepth = tuning.queueDepth == 0 ? AUTOMATIC_QUEUE_DEPTH : static_cast<std::uint16_t>(tuning.queueDepth);
    reply.bElevatorState = tuning.elevatorSort ? 0 : ELEVATOR_SORT_OFF;
    // This byte is assigned whole, so bits put there earlier are lost. Request coalescing is the
    // inverted one: its bit is set when the setting is off.
    reply.bControllerConfigurationFlags = static_cast<std::uint8_t>(
        flagIf(tuning.inconsistencyRepair, INCONSISTENCY_REPAIR) |
        flagIf(tuning.degradedPerformanceOptimization, DEGRADED_PERFORMANCE_OPTIMIZATION) |
        flagIf(tuning.inconsistencyNotification, INCONSISTENCY_NOTIFICATION) |
        flagIf(tuning.raid1WriteBuffering, RAID1_WRITE_BUFFERING) | flagIf(!tuning.requestCoalescing, REQUEST_COALESCING_OFF));
    // OR is needed here, as an assignment would clear the write cache bit set in the same byte
    // above.
    reply.bDriveConfigurationFlags |= flagIf(tuning.failDrivesWithReravErrors, FAIL_DRIVES_WITH_RERAV_ERRORS);
}

void describeTuning(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller)
{
    if (!controller.tuning.present)
        return;
    reply.bCacheSupportFlags |= WAIT_FOR_CACHE_ROOM;
    // The same bit has two meanings: in the support byte that the option exists, here that it is
    // switched on.
    reply.bCacheConfigurationFlags |= flagIf(controller.tuning.waitForCacheRoom, WAIT_FOR_CACHE_ROOM);
}

void describeTuning(MNP_STATUS& reply, const ControllerDescription& controller)
{
    reply.wMNPDelay = static_cast<std::uint16_t>(controller.tuning.monitorDelay);
}

} // namespace Simulator
