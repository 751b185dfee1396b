#include "simulator/devices/controllers/DriveEraseCommands.h"

#include <algorithm>

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/DriveSanitize.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

// Where the record holds the offsets of its two word arrays.
constexpr std::uint32_t PHYSICAL_WORDS_OFFSET_FIELD = 0;
constexpr std::uint32_t LOGICAL_WORDS_OFFSET_FIELD = 4;
constexpr std::uint32_t OFFSET_FIELD_BYTES = 4;
constexpr std::uint32_t WORD_BYTES = 2;

// The request words.
constexpr std::uint16_t START_ERASE = 0x0001;
constexpr std::uint16_t LOGICAL_DRIVE_REQUEST = 0x8000;
constexpr std::uint16_t CLEAR_ERASE = 0x0002;
constexpr unsigned PATTERN_SHIFT = 5;
constexpr std::uint16_t PATTERN_BITS = 0x00E0;
constexpr unsigned LAST_OVERWRITE_PATTERN = 3;

// The pace of an erase: 100 MiB a second of the drive's capacity.
constexpr std::uint64_t BYTES_PER_SECOND = 100ULL * 1024 * 1024;
constexpr unsigned WHOLE = 100;

// The one drive a request names, and its word.
struct Request {
    bool logical = false;
    unsigned index = 0;
    std::uint16_t word = 0;
};

std::uint32_t littleEndian(const std::uint8_t* bytes, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = width; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// None when an array does not lie inside the record, or the record names no drive or more
// than one.
std::optional<Request> requestOf(const ControllerDescription& controller, const LegacyCommand& command)
{
    const ModelLimits& limits = limitsOf(controller);
    struct Words {
        std::uint32_t offsetField;
        std::uint32_t count;
        bool logical;
    };
    std::optional<Request> found;
    for (const Words& words : {Words{PHYSICAL_WORDS_OFFSET_FIELD, limits.physicalDrives, false},
                               Words{LOGICAL_WORDS_OFFSET_FIELD, limits.logicalDrives, true}}) {
        if (command.length < words.offsetField + OFFSET_FIELD_BYTES)
            return std::nullopt;
        const std::uint64_t offset = littleEndian(command.data + words.offsetField, OFFSET_FIELD_BYTES);
        if (offset == 0 || offset > command.length || std::uint64_t{words.count} * WORD_BYTES > command.length - offset)
            return std::nullopt;
        for (unsigned index = 0; index < words.count; ++index) {
            const auto word = static_cast<std::uint16_t>(littleEndian(command.data + offset + index * WORD_BYTES, WORD_BYTES));
            if (word == 0)
                continue;
            if (found)
                return std::nullopt;
            found = Request{words.logical, index, word};
        }
    }
    return found;
}

bool isRunning(const EraseDescription& erase)
{
    return erase.state == "queued" || erase.state == "erasing";
}

std::uint64_t secondsToErase(std::uint64_t sizeBytes)
{
    return std::max<std::uint64_t>(1, (sizeBytes + BYTES_PER_SECOND - 1) / BYTES_PER_SECOND);
}

// An erase may start on a drive without one, or whose last one failed or was aborted.
bool mayStartOver(const EraseDescription& erase, std::uint64_t now)
{
    if (!erase.present())
        return true;
    const std::string state = eraseAt(erase, now).state;
    return state == "failed" || state == "aborted";
}

// An erase with the pattern, started now on the clock for the time the drive's size gives.
EraseDescription erasing(unsigned pattern, std::uint64_t sizeBytes, std::uint64_t now)
{
    EraseDescription started;
    started.state = "erasing";
    started.pattern = pattern;
    started.startedAt = now;
    started.seconds = secondsToErase(sizeBytes);
    return started;
}

// The erase a start word asks for (its flag bits those of the kind); none for another word.
std::optional<EraseDescription> startedBy(std::uint16_t word, std::uint16_t kindFlag, std::uint64_t sizeBytes, std::uint64_t now)
{
    const unsigned pattern = (word & PATTERN_BITS) >> PATTERN_SHIFT;
    if ((word & ~PATTERN_BITS) != (START_ERASE | kindFlag) || pattern > LAST_OVERWRITE_PATTERN)
        return std::nullopt;
    return erasing(pattern + 1, sizeBytes, now);
}

// A physical drive's start word may also ask for a sanitize method the drive has.
std::optional<EraseDescription> startedBy(std::uint16_t word, const PhysicalDriveDescription& drive, std::uint64_t now)
{
    if (std::optional<EraseDescription> started = startedBy(word, 0, drive.sizeBytes, now))
        return started;
    if ((word & START_ERASE) == 0)
        return std::nullopt;
    const std::optional<unsigned> pattern = sanitizePatternOf(static_cast<std::uint16_t>(word & ~START_ERASE), drive.conditions.sanitize);
    if (!pattern)
        return std::nullopt;
    return erasing(*pattern, drive.sizeBytes, now);
}

bool startErase(const ControllerDescription& controller, PhysicalDriveDescription& drive, std::uint16_t word, std::uint64_t now)
{
    const std::optional<EraseDescription> started = startedBy(word, drive, now);
    bool spare = false;
    if (!started || drive.status == "failed" || arrayHolding(controller, drive.location(), spare) != nullptr ||
        !mayStartOver(drive.health.erase, now))
        return false;
    drive.health.erase = *started;
    return true;
}

// A logical drive erasing shows it in its status, until its erase has left it.
bool startErase(LogicalDriveDescription& drive, std::uint16_t word, std::uint64_t now)
{
    const std::optional<EraseDescription> started = startedBy(word, LOGICAL_DRIVE_REQUEST, drive.sizeBytes, now);
    const bool restarting = drive.status == "erasing" && mayStartOver(drive.health.erase, now);
    if (!started || drive.transformation || (drive.status != "ok" && !restarting) || !mayStartOver(drive.health.erase, now))
        return false;
    drive.status = "erasing";
    drive.health.erase = *started;
    return true;
}

// A running erase is aborted where it stands; one that has ended leaves the drive.
bool clearErase(EraseDescription& erase, std::uint64_t now)
{
    if (!erase.present())
        return false;
    const EraseDescription shown = eraseAt(erase, now);
    if (!isRunning(shown)) {
        erase = EraseDescription{};
        return true;
    }
    EraseDescription aborted;
    aborted.state = "aborted";
    aborted.pattern = shown.pattern;
    aborted.percent = shown.percent;
    erase = aborted;
    return true;
}

LogicalDriveDescription* logicalDriveOf(ControllerDescription& controller, unsigned number)
{
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.number == number)
                return &drive;
        }
    }
    return nullptr;
}

bool applyToLogicalDrive(ControllerDescription& controller, const Request& request, std::uint64_t now)
{
    LogicalDriveDescription* drive = logicalDriveOf(controller, request.index);
    if (drive == nullptr)
        return false;
    if (request.word != CLEAR_ERASE)
        return startErase(*drive, request.word, now);
    if (!clearErase(drive->health.erase, now))
        return false;
    if (!drive->health.erase.present())
        drive->status = "ok";
    return true;
}

bool apply(ControllerDescription& controller, const Request& request, std::uint64_t now)
{
    if (request.logical)
        return applyToLogicalDrive(controller, request, now);
    if (request.index >= controller.drives.size())
        return false;
    PhysicalDriveDescription& drive = controller.drives[request.index];
    if (request.word == CLEAR_ERASE)
        return clearErase(drive.health.erase, now);
    return startErase(controller, drive, request.word, now);
}

} // namespace

EraseDescription eraseAt(const EraseDescription& erase, std::uint64_t now)
{
    if (!erase.startedAt || erase.percentGiven)
        return erase;
    EraseDescription shown = erase;
    const std::uint64_t ran = now > *erase.startedAt ? now - *erase.startedAt : 0;
    if (ran >= erase.seconds) {
        shown.state = "completed";
        shown.percent = WHOLE;
        return shown;
    }
    shown.percent = static_cast<unsigned>(ran * WHOLE / erase.seconds);
    return shown;
}

CommandOutcome eraseDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const ControllerDescription* current = controllerAt(store.machine(), path);
    const std::optional<Request> request = current != nullptr ? requestOf(*current, command) : std::nullopt;
    if (!request || !current->health.has("driveErase"))
        return invalidCommand();
    const std::uint64_t now = simulationClock().nowSeconds();
    const auto change = [&](ControllerDescription& controller) { return acceptedIf(apply(controller, *request, now)); };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
