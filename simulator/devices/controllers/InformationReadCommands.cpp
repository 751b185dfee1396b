#include <algorithm>

#include "commands/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerRoleReplies.h"
#include "simulator/devices/controllers/ControllerTuningReplies.h"
#include "simulator/devices/controllers/CachingReplies.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/ModelLimits.h"

// The commands only the information reads send, answered from the machine.
namespace Simulator {

namespace {

namespace Opcode {
constexpr std::uint8_t SENSE_EXPANSION_ABILITY = 0x59;
constexpr std::uint8_t SENSE_CONTROLLER_PARAMETERS = 0x64;
constexpr std::uint8_t SENSE_SURFACE_STATUS = 0x70;
constexpr std::uint8_t SENSE_MNP_STATUS = 0x72;
constexpr std::uint8_t SENSE_MNP_STATISTICS = 0xA0;
constexpr std::uint8_t SENSE_CACHE = 0xC1;
constexpr std::uint8_t SENSE_ERASE_PROGRESS = 0xE5;
} // namespace Opcode

// The solid-state cache's commands: unit byte 1, the sub-operation in the address's high half.
constexpr std::uint32_t SSD_CACHE_UNIT = 1;
constexpr unsigned SUB_OPERATION_SHIFT = 16;
constexpr std::uint32_t CACHE_STATISTICS = 1;
constexpr std::uint32_t CACHE_RAM_INFO = 3;
constexpr std::uint8_t CACHE_STATE_GOOD = 0x01;

constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD = 0x80;
constexpr std::uint16_t AGGRESSIVE_DELAY = 1;
constexpr unsigned DELAY_UNITS_PER_SECOND = 10;
constexpr std::uint16_t NO_VOLUME = 0xFFFF;
constexpr unsigned WHOLE = 100;
// The entries of the records' fixed tables of logical and physical drives.
constexpr unsigned FIXED_LOGICAL_DRIVES = 32;
constexpr unsigned FIXED_PHYSICAL_DRIVES = 128;

// Surface status bits of a parity logical drive's initialization.
struct ParityCode {
    const char* state;
    std::uint8_t code;
};

constexpr ParityCode PARITY_CODES[] = {
    {"completed", 0x05}, {"in progress", 0x00}, {"not started", 0x04}, {"failed", 0x02}};

// Where the erase words lie in the erase progress report: one per physical drive, then one
// per logical drive.
constexpr std::uint32_t PHYSICAL_ERASE_WORDS = 32;
constexpr std::uint32_t LOGICAL_ERASE_WORDS = PHYSICAL_ERASE_WORDS + 2 * FIXED_PHYSICAL_DRIVES;

struct EraseCode {
    const char* state;
    std::uint16_t code;
};

constexpr EraseCode ERASE_CODES[] = {{"queued", 1}, {"erasing", 2}, {"completed", 3}, {"failed", 4}, {"aborted", 5}};

template <class Reply>
CommandOutcome deliver(const Reply& reply, const LegacyCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

CommandOutcome invalid()
{
    CommandOutcome outcome;
    outcome.commandStatus = ControllerStatus::INVALID_COMMAND;
    return outcome;
}

std::uint16_t logicalDriveLimit(const ControllerDescription& controller)
{
    return static_cast<std::uint16_t>(limitsOf(controller).logicalDrives);
}

CommandOutcome controllerParameters(const ControllerDescription& controller, const LegacyCommand& command)
{
    CONTROLLER_PARAMETERS reply{};
    if (controller.health.has("predictiveSpareRebuild"))
        reply.bDriveConfigurationFlags |= PREDICTIVE_SPARE_REBUILD;
    Bytes::putText(reply.sAccessID, controller.accessId, '\0');
    describeBootVolumes(reply, controller);
    describeTuning(reply, controller);
    return deliver(reply, command);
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
void putCurrentBlocks(SURFACE_STATUS& reply, const ControllerDescription& controller, const LogicalDriveAt& at)
{
    const unsigned count = static_cast<unsigned>(at.array->drives.size());
    const std::uint64_t perDrive = blocksPerDrive(*at.drive, count);
    const std::uint64_t reached = dataOffsetOf(*at.array, *at.drive) +
                                  perDrive * std::min(at.drive->health.parityInitialization.percent, WHOLE) / WHOLE;
    for (const std::string& location : at.array->drives) {
        const std::optional<unsigned> number = driveNumberAt(controller, location);
        if (number && *number < FIXED_PHYSICAL_DRIVES)
            reply.pdwBigCurrentBlock[*number] = static_cast<std::uint32_t>(std::min<std::uint64_t>(reached, 0xFFFFFFFF));
    }
}

CommandOutcome surfaceStatus(const ControllerDescription& controller, const LegacyCommand& command)
{
    SURFACE_STATUS reply{};
    const ControllerHealth& health = controller.health;
    reply.wSurfaceDelay = static_cast<std::uint16_t>(health.aggressiveSurfaceScan ? AGGRESSIVE_DELAY
                                                                                 : health.surfaceScanDelay * DELAY_UNITS_PER_SECOND);
    reply.wCurrentVolume = NO_VOLUME;
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        const unsigned number = at.drive->number;
        if (number >= FIXED_LOGICAL_DRIVES)
            continue;
        const VolumeHealth& volume = at.drive->health;
        reply.pbBigSurfaceAnalysisStatus[number] = parityCode(volume.parityInitialization.state);
        reply.pdwSurfaceAnalysisPassCount[number] = volume.surfaceScan.passes;
        reply.pdwSurfaceAnalysisPassTime[number] = volume.surfaceScan.seconds;
        reply.pdwBlocksReassigned[number] = volume.surfaceScan.blocksReassigned;
        if (volume.parityInitialization.state == "in progress" && reply.wCurrentVolume == NO_VOLUME) {
            reply.wCurrentVolume = static_cast<std::uint16_t>(number);
            reply.bInitializationPercentageComplete = static_cast<std::uint8_t>(std::min(volume.parityInitialization.percent, WHOLE));
            putCurrentBlocks(reply, controller, at);
        }
    }
    reply.dwTotalStructureLength = sizeof reply;
    reply.dwFixedStructureLength = sizeof reply;
    reply.wMaximumLogicalDevicesSupported = logicalDriveLimit(controller);
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limitsOf(controller).physicalDrives);
    return deliver(reply, command);
}

CommandOutcome monitoringStatus(const ControllerDescription& controller, const LegacyCommand& command)
{
    MNP_STATUS reply{};
    describeTuning(reply, controller);
    return deliver(reply, command);
}

CommandOutcome expansionAbility(const LegacyCommand& command)
{
    SENSE_EXPANSION_ABILITY reply{};
    reply.dwTotalStructureLength = sizeof reply;
    reply.dwFixedStructureLength = sizeof reply;
    return deliver(reply, command);
}

CommandOutcome monitoringStatistics(const ControllerDescription& controller, const LegacyCommand& command)
{
    const unsigned number = addressedDrive(controller, command);
    if (number >= controller.drives.size())
        return invalid();
    const std::map<std::string, std::uint64_t>& counters = controller.drives[number].health.counters;
    SENSE_MNP_STATISTICS reply{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    for (const CounterField& field : driveCounterFields()) {
        const auto found = counters.find(field.name);
        const std::uint64_t value = found == counters.end() ? 0 : found->second * field.scale;
        std::memcpy(bytes + field.offset, &value, field.width);
    }
    return deliver(reply, command);
}

std::uint16_t eraseWord(const EraseDescription& erase)
{
    for (const EraseCode& entry : ERASE_CODES) {
        if (erase.state == entry.state)
            return static_cast<std::uint16_t>(entry.code | (erase.pattern - 1) << 5 | (erase.percent & 0x7F) << 8);
    }
    return 0;
}

CommandOutcome eraseProgress(const ControllerDescription& controller, const LegacyCommand& command)
{
    ERASE_STATE reply{};
    reply.wOffsetToPhysicalDriveEraseState = PHYSICAL_ERASE_WORDS;
    reply.wOffsetToLogicalDriveEraseState = LOGICAL_ERASE_WORDS;
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limitsOf(controller).physicalDrives);
    reply.wMaximumLogicalDevicesSupported = logicalDriveLimit(controller);
    reply.dwTotalStructureLength = sizeof reply;
    reply.dwFixedStructureLength = offsetof(ERASE_STATE, reserved);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    const auto putWord = [&](std::uint32_t offset, std::uint16_t word) { std::memcpy(bytes + offset, &word, sizeof word); };
    for (std::size_t n = 0; n < controller.drives.size() && n < FIXED_PHYSICAL_DRIVES; ++n)
        putWord(PHYSICAL_ERASE_WORDS + 2 * static_cast<std::uint32_t>(n), eraseWord(controller.drives[n].health.erase));
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        if (at.drive->number < logicalDriveLimit(controller))
            putWord(LOGICAL_ERASE_WORDS + 2 * at.drive->number, eraseWord(at.drive->health.erase));
    }
    return deliver(reply, command);
}

CommandOutcome solidStateCache(const ControllerDescription& controller, const LegacyCommand& command)
{
    const std::uint32_t subOperation = command.address >> SUB_OPERATION_SHIFT;
    if (subOperation == CACHE_STATISTICS) {
        LU_CACHE_STATS reply{};
        reply.wValidDataLength = sizeof reply;
        if (!describeCacheStatistics(reply, controller, command.address & 0xFFFF))
            reply.bCacheState = CACHE_STATE_GOOD;
        return deliver(reply, command);
    }
    if (subOperation == CACHE_RAM_INFO) {
        LU_CACHE_RAM_INFO reply{};
        reply.wValidDataLength = sizeof reply;
        return deliver(reply, command);
    }
    return invalid();
}

} // namespace

std::uint64_t dataOffsetOf(const ArrayDescription& array, const LogicalDriveDescription& drive)
{
    std::uint64_t offset = 0;
    for (const LogicalDriveDescription& before : array.logicalDrives) {
        if (before.number == drive.number)
            break;
        offset += blocksPerDrive(before, static_cast<unsigned>(array.drives.size()));
    }
    return offset;
}

std::optional<CommandOutcome> answerInformationRead(const ControllerDescription& controller, const LegacyCommand& command)
{
    if (command.toController)
        return std::nullopt;
    switch (command.opcode) {
    case Opcode::SENSE_EXPANSION_ABILITY:
        return expansionAbility(command);
    case Opcode::SENSE_CONTROLLER_PARAMETERS:
        return controllerParameters(controller, command);
    case Opcode::SENSE_SURFACE_STATUS:
        return surfaceStatus(controller, command);
    case Opcode::SENSE_MNP_STATUS:
        return monitoringStatus(controller, command);
    case Opcode::SENSE_MNP_STATISTICS:
        return monitoringStatistics(controller, command);
    case Opcode::SENSE_ERASE_PROGRESS:
        return eraseProgress(controller, command);
    case Opcode::SENSE_CACHE:
        if ((command.unit & 0xFF) == SSD_CACHE_UNIT)
            return solidStateCache(controller, command);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace Simulator
