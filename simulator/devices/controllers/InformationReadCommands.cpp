/*
 * Answers read commands by filling a zeroed reply structure from the controller's description and
 * copying it into the command's buffer; the controller itself is not changed. Replies with
 * per-drive tables pass through ExtendedReply in a fixed order: the plain fields are set first,
 * because it copies the structure, then the areas are added, the entries set and the total length
 * written by finish. Drive tables are indexed by drive number, and the tables' sizes follow from
 * the controller's model limits.
 */
#include <algorithm>

#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerRoleReplies.h"
#include "simulator/devices/controllers/ControllerSettingReplies.h"
#include "simulator/devices/controllers/ControllerTuningReplies.h"
#include "simulator/devices/controllers/CachingReplies.h"
#include "simulator/devices/controllers/DriveEraseCommands.h"
#include "simulator/devices/controllers/DriveSanitize.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/devices/controllers/MNPStatisticsCommands.h"
#include "simulator/devices/controllers/MaintenanceCommands.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/ModelLimits.h"
#include "simulator/machine/SpareActivationField.h"

// The commands only the information reads send, answered from the machine.
namespace Simulator {

namespace {

// The solid-state cache's reads: the sub-operation in the address's high half.
constexpr unsigned SUB_OPERATION_SHIFT = 16;
constexpr std::uint32_t CACHE_STATISTICS = 1;
constexpr std::uint32_t CACHE_RAM_INFO = 3;
constexpr std::uint8_t CACHE_STATE_GOOD = 0x01;

constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD = 0x80;
// Sent instead of the configured delay while the aggressive scan is on; in the field's units it is
// a tenth of a second.
constexpr std::uint16_t AGGRESSIVE_DELAY = 1;
constexpr unsigned DELAY_UNITS_PER_SECOND = 10;
// Stands in the current volume field while no initialization is in progress.
constexpr std::uint16_t NO_VOLUME = 0xFFFF;
constexpr unsigned WHOLE = 100;
// Sense Expansion Ability: dwExpansionMemorySize holds the memory transformations may use.
constexpr std::uint32_t EXPANSION_MEMORY_SIZE_APPLICABLE = 0x10;

// Surface status bits of a parity logical drive's initialization.
struct ParityCode {
    const char* state;
    std::uint8_t code;
};

// The first entry doubles as the answer for a state not listed here, so "completed" has to stay
// first.
constexpr ParityCode PARITY_CODES[] = {
    {"completed", 0x05}, {"in progress", 0x00}, {"not started", 0x04}, {"failed", 0x02}};

struct EraseCode {
    const char* state;
    std::uint16_t code;
};

// The codes fill the lowest bits of the erase word, below the percentage. Code 0 is left for a
// state not in this table.
constexpr EraseCode ERASE_CODES[] = {{"queued", 1}, {"erasing", 2}, {"completed", 3}, {"failed", 4}, {"aborted", 5}};

// Serves both the fixed structures and the finished string of an ExtendedReply; the outcome
// carries the byte count that Bytes::deliver returns.
template <class Reply>
CommandOutcome deliver(const Reply& reply, const LegacyCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

std::uint16_t logicalDriveLimit(const ControllerDescription& controller)
{
    // Narrowed because the replies carry the limit in a 16-bit field.
    return static_cast<std::uint16_t>(limitsOf(controller).logicalDrives);
}

std::uint8_t parityCode(const std::string& state)
{
    for (const ParityCode& entry : PARITY_CODES) {
        if (state == entry.state)
            return entry.code;
    }
    return PARITY_CODES[0].code;
}

// The block each data drive of the array has reached in the initialization of the drive.
void putCurrentBlocks(ExtendedReply& reply, const ControllerDescription& controller, const LogicalDriveAt& at)
{
    const unsigned count = static_cast<unsigned>(at.array->drives.size());
    const std::uint64_t perDrive = blocksPerDrive(*at.drive, count);
    // Each drive has advanced by the same share of its part: with an offset of 1000, 2000 blocks
    // per drive and 50 percent, the block reached is 1000 + 2000 * 50 / 100 = 2000. Multiplying
    // before dividing keeps the fraction in integer arithmetic, and the cap at 100 keeps the
    // result within the logical drive's blocks.
    const std::uint64_t reached = dataOffsetOf(*at.array, *at.drive) +
                                  perDrive * std::min(at.drive->health.parityInitialization.percent, WHOLE) / WHOLE;
    for (const std::string& location : at.array->drives) {
        // The direct places hold 32 bits, the extended area all 64.
        if (const std::optional<unsigned> number = driveNumberAt(controller, location))
            reply.setEntry(ReplyMaps::CURRENT_BLOCKS, *number, std::min<std::uint64_t>(reached, 0xFFFFFFFF));
    }
}

// The initialization in progress: the first parity logical drive whose initialization runs.
std::optional<LogicalDriveAt> initializing(const std::vector<LogicalDriveAt>& drives)
{
    // The reply has room for one current volume, so the order of the list decides when several are
    // initializing.
    for (const LogicalDriveAt& at : drives) {
        if (at.drive->health.parityInitialization.state == "in progress")
            return at;
    }
    return std::nullopt;
}

std::uint16_t eraseWord(const EraseDescription& described)
{
    // The description is evaluated at the simulated time, so repeated reads can show progress
    // without anything being written back.
    const EraseDescription erase = eraseAt(described, simulationClock().nowSeconds());
    for (const EraseCode& entry : ERASE_CODES) {
        // The percentage sits in bits 8 to 14, and the mask keeps it out of bit 15. An erase in
        // state "erasing" at 50 percent gives 0x3202 before the pattern bits are added.
        if (erase.state == entry.state)
            return static_cast<std::uint16_t>(entry.code | erasePatternBits(erase.pattern) | (erase.percent & 0x7F) << 8);
    }
    return 0;
}

} // namespace

CommandOutcome controllerParameters(const ControllerDescription& controller, const LegacyCommand& command)
{
    // Starting from zeros means that a field none of the calls below sets reads as 0. Each call
    // fills its own share of the same structure.
    CONTROLLER_PARAMETERS reply{};
    if (predictiveSpareActivation(controller))
        reply.bDriveConfigurationFlags |= PREDICTIVE_SPARE_REBUILD;
    Bytes::putText(reply.sAccessID, controller.accessId, '\0');
    describeBootVolumes(reply, controller);
    describeNameAndMode(reply, controller);
    describeTuning(reply, controller);
    describeSettings(reply, controller);
    return deliver(reply, command);
}

CommandOutcome surfaceStatus(const ControllerDescription& controller, const LegacyCommand& command)
{
    SURFACE_STATUS reply{};
    const ControllerHealth& health = controller.health;
    // The field counts tenths of a second: a configured delay of 15 seconds is sent as 150, while
    // the aggressive scan overrides it with 1.
    reply.wSurfaceDelay = static_cast<std::uint16_t>(health.aggressiveSurfaceScan ? AGGRESSIVE_DELAY
                                                                                 : health.surfaceScanDelay * DELAY_UNITS_PER_SECOND);
    reply.wCurrentVolume = NO_VOLUME;
    const std::vector<LogicalDriveAt> drives = logicalDrivesOf(controller);
    const std::optional<LogicalDriveAt> current = initializing(drives);
    if (current) {
        reply.wCurrentVolume = static_cast<std::uint16_t>(current->drive->number);
        reply.bInitializationPercentageComplete =
            static_cast<std::uint8_t>(std::min(current->drive->health.parityInitialization.percent, WHOLE));
    }
    // These fields have to be set before the ExtendedReply is built, since it copies the structure
    // and later changes to reply would not reach the host.
    reply.dwFixedStructureLength = sizeof reply;
    reply.wMaximumLogicalDevicesSupported = logicalDriveLimit(controller);
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limitsOf(controller).physicalDrives);
    // Areas start in the trailing reserved bytes, so small ones fit without lengthening the reply.
    ExtendedReply extended(reply, limitsOf(controller), offsetof(SURFACE_STATUS, reserved1));
    // All areas are laid before any entry is set, and this order fixes their order in the reply.
    // Controller resets and inconsistent blocks get no entries below, so their tables read as
    // zeros.
    for (const MapPlaces& map : {ReplyMaps::SURFACE_ANALYSIS_STATUS, ReplyMaps::PASS_TIMES, ReplyMaps::PASS_COUNTS,
                                 ReplyMaps::CONTROLLER_RESETS, ReplyMaps::BLOCKS_REASSIGNED, ReplyMaps::INCONSISTENT_BLOCKS,
                                 ReplyMaps::CURRENT_BLOCKS})
        extended.add(map);
    // A number past the end of one of a map's places is skipped there by setEntry, so no range
    // check is needed here.
    for (const LogicalDriveAt& at : drives) {
        const unsigned number = at.drive->number;
        const VolumeHealth& volume = at.drive->health;
        extended.setEntry(ReplyMaps::SURFACE_ANALYSIS_STATUS, number, parityCode(volume.parityInitialization.state));
        extended.setEntry(ReplyMaps::PASS_COUNTS, number, volume.surfaceScan.passes);
        extended.setEntry(ReplyMaps::PASS_TIMES, number, volume.surfaceScan.seconds);
        extended.setEntry(ReplyMaps::BLOCKS_REASSIGNED, number, volume.surfaceScan.blocksReassigned);
    }
    // Unlike the tables above, this one is indexed by physical drive, and only the drives of the
    // initializing array get an entry.
    if (current)
        putCurrentBlocks(extended, controller, *current);
    // finish returns a reference to the string inside extended, which stays alive until the bytes
    // have been delivered.
    return deliver(extended.finish(offsetof(SURFACE_STATUS, dwTotalStructureLength)), command);
}

CommandOutcome monitoringStatus(const ControllerDescription& controller, const LegacyCommand& command)
{
    MNP_STATUS reply{};
    describeTuning(reply, controller);
    return deliver(reply, command);
}

CommandOutcome expansionAbility(const ControllerDescription& controller, const LegacyCommand& command)
{
    SENSE_EXPANSION_ABILITY reply{};
    // A controller that reports its expansion memory lends transformations its whole cache,
    // all of it backed, in KiB.
    if (controller.health.has("expansionAbility")) {
        // The flag tells the reader that the size field counts; without the feature both stay 0.
        reply.dwSupportFlags = EXPANSION_MEMORY_SIZE_APPLICABLE;
        reply.dwExpansionMemorySize = static_cast<std::uint32_t>(controller.cache.sizeKiB());
    }
    reply.wMaximumLogicalDevicesSupported = logicalDriveLimit(controller);
    reply.dwFixedStructureLength = sizeof reply;
    ExtendedReply extended(reply, limitsOf(controller), offsetof(SENSE_EXPANSION_ABILITY, reserved1));
    // The area is laid for its place and length alone: no entry is set, so each drive's
    // transformation status reads 0.
    extended.add(ReplyMaps::TRANSFORMATION_STATUS);
    return deliver(extended.finish(offsetof(SENSE_EXPANSION_ABILITY, dwTotalStructureLength)), command);
}

CommandOutcome eraseProgress(const ControllerDescription& controller, const LegacyCommand& command)
{
    ERASE_STATE reply{};
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limitsOf(controller).physicalDrives);
    reply.wMaximumLogicalDevicesSupported = logicalDriveLimit(controller);
    // The fixed length stops where the reserved bytes begin, which is also where the first area
    // may start; surfaceStatus counts its whole structure instead.
    reply.dwFixedStructureLength = offsetof(ERASE_STATE, reserved);
    ExtendedReply extended(reply, limitsOf(controller), offsetof(ERASE_STATE, reserved));
    extended.add(ReplyMaps::PHYSICAL_ERASE_WORDS);
    extended.add(ReplyMaps::LOGICAL_ERASE_WORDS);
    // A physical drive's number is its position in the controller's list, whereas a logical drive
    // carries its own number, which need not match its position.
    for (std::size_t n = 0; n < controller.drives.size(); ++n)
        extended.setEntry(ReplyMaps::PHYSICAL_ERASE_WORDS, static_cast<unsigned>(n), eraseWord(controller.drives[n].health.erase));
    for (const LogicalDriveAt& at : logicalDrivesOf(controller))
        extended.setEntry(ReplyMaps::LOGICAL_ERASE_WORDS, at.drive->number, eraseWord(at.drive->health.erase));
    return deliver(extended.finish(offsetof(ERASE_STATE, dwTotalStructureLength)), command);
}

CommandOutcome solidStateCache(const ControllerDescription& controller, const LegacyCommand& command)
{
    // Address 0x00010002 splits into sub-operation 1, the statistics, and the low half 2, which is
    // passed on to describeCacheStatistics.
    const std::uint32_t subOperation = command.address >> SUB_OPERATION_SHIFT;
    if (subOperation == CACHE_STATISTICS) {
        LU_CACHE_STATS reply{};
        reply.wValidDataLength = sizeof reply;
        // When no statistics are described, the reply still succeeds, with its state byte set to
        // good.
        if (!describeCacheStatistics(reply, controller, command.address & 0xFFFF))
            reply.bCacheState = CACHE_STATE_GOOD;
        return deliver(reply, command);
    }
    if (subOperation == CACHE_RAM_INFO) {
        LU_CACHE_RAM_INFO reply{};
        describeCacheMemory(reply, controller);
        return deliver(reply, command);
    }
    // Any other sub-operation is refused rather than answered with an empty reply.
    return invalidCommand();
}

} // namespace Simulator
