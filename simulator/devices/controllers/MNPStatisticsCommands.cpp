/*
 * Reads and changes the per-drive counters that the statistics commands address. Every command is
 * decoded by addressOf; sensing copies the chosen set into a reply, while setting and resetting go
 * through changeDrive, which checks the length and the drive before running the specific change.
 * The set since the last reset is optional, and while it is absent the factory counters stand in
 * for it, so whether it is absent or merely empty decides what a reader sees.
 */
#include "simulator/devices/controllers/MNPStatisticsCommands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>

#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/InformationReplies.h"

namespace Simulator {

namespace {

using Counters = std::map<std::string, std::uint64_t>;

namespace Set {
constexpr std::uint8_t SINCE_FACTORY = 0;
constexpr std::uint8_t SINCE_RESET = 1;
} // namespace Set

namespace Action {
constexpr std::uint8_t SET = 0x08;
constexpr std::uint8_t ERASE_DATA = 0x10;
constexpr std::uint8_t RESET_ALL = 0x84;
} // namespace Action

constexpr unsigned LEGACY_NUMBER_BITS = 0x7F;
constexpr std::size_t GUARD_TEXT_LENGTH = 80;

struct Addressed {
    unsigned drive;
    std::uint8_t set;
    std::uint8_t action;
};

// The statistics commands carry the drive number unreversed on every path.
Addressed addressOf(const ControllerDescription& controller, const LegacyCommand& command)
{
    // Address 0x05010800 with unit 0x0100 gives drive 0x105, set 1 and action 8. On the older
    // family the top bit is dropped, so 0x85 means drive 5.
    const unsigned number = (command.address >> 24) | (command.unit & 0xFF00);
    return {controller.isSas() ? number : (number & LEGACY_NUMBER_BITS), static_cast<std::uint8_t>(command.address >> 16),
            static_cast<std::uint8_t>(command.address >> 8)};
}

const CounterField& predictiveFailureField()
{
    const std::vector<CounterField>& fields = driveCounterFields();
    // The counter table must hold an entry at this offset, as the result of the search is
    // dereferenced directly.
    return *std::find_if(fields.begin(), fields.end(), [](const CounterField& field) {
        return field.offset == offsetof(SENSE_MNP_STATISTICS, dwPredictiveFailureErrors);
    });
}

const Counters& setOf(const DriveHealth& health, std::uint8_t set)
{
    return set == Set::SINCE_RESET && health.countersSinceReset ? *health.countersSinceReset : health.counters;
}

bool isGuardText(const LegacyCommand& command)
{
    // The length must exceed 80, because the byte at index 80 is read as the terminator.
    if (command.length <= GUARD_TEXT_LENGTH)
        return false;
    const std::uint8_t* text = command.data;
    return std::all_of(text, text + GUARD_TEXT_LENGTH, [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }) &&
           text[GUARD_TEXT_LENGTH] == 0;
}

// Runs the change on the addressed drive of the stored machine; a command the change refuses
// writes nothing.
CommandOutcome changeDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command,
                           const std::function<bool(const Addressed&, DriveHealth&)>& change)
{
    // Checked before the change runs, since the changes read fields of the payload by their
    // offsets.
    if (command.length < sizeof(SENSE_MNP_STATISTICS))
        return invalidCommand();
    const auto changeOfController = [&](ControllerDescription& controller) {
        const Addressed addressed = addressOf(controller, command);
        // The index test comes first, so the health record is reached only for a drive that
        // exists.
        return acceptedIf(addressed.drive < controller.drives.size() &&
                          change(addressed, controller.drives[addressed.drive].health));
    };
    return writeThrough(store, path, changeOfController, dataTaken(command.length));
}

// A zero count is stored as no entry, which sensing reports as zero too.
void putCount(Counters& counters, const char* name, std::uint64_t count)
{
    if (count == 0)
        counters.erase(name);
    else
        counters[name] = count;
}

} // namespace

CommandOutcome senseMNPStatistics(const ControllerDescription& controller, const LegacyCommand& command)
{
    const Addressed addressed = addressOf(controller, command);
    if (addressed.drive >= controller.drives.size() || addressed.set > Set::SINCE_RESET)
        return invalidCommand();
    const Counters& counters = setOf(controller.drives[addressed.drive].health, addressed.set);
    SENSE_MNP_STATISTICS reply{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    for (const CounterField& field : driveCounterFields()) {
        const auto found = counters.find(field.name);
        // Counters are kept in the machine's own unit and multiplied into the reply's: a stored 3
        // with a scale of 10 is sent as 30.
        const std::uint64_t value = found == counters.end() ? 0 : found->second * field.scale;
        // Copies only as many bytes as the field is wide, so a neighbouring field is not
        // overwritten.
        std::memcpy(bytes + field.offset, &value, field.width);
    }
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

CommandOutcome setMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    return changeDrive(store, path, command, [&](const Addressed& addressed, DriveHealth& health) {
        // Returning false here comes before any edit, so neither set has been split off or
        // altered.
        if (addressed.action != Action::SET || addressed.set > Set::SINCE_RESET)
            return false;
        std::uint32_t count = 0;
        std::memcpy(&count, command.data + offsetof(SENSE_MNP_STATISTICS, dwPredictiveFailureErrors), sizeof count);
        // Each set changes alone: a set never reset parts from the factory set here.
        if (!health.countersSinceReset)
            health.countersSinceReset = health.counters;
        Counters& counters = addressed.set == Set::SINCE_RESET ? *health.countersSinceReset : health.counters;
        putCount(counters, predictiveFailureField().name, count);
        return true;
    });
}

CommandOutcome resetMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    return changeDrive(store, path, command, [&](const Addressed& addressed, DriveHealth& health) {
        if (addressed.set != Set::SINCE_FACTORY)
            return false;
        // Dropping the optional set, and not just emptying it, lets both sets read from the
        // cleared factory counters and count together again.
        if (addressed.action == Action::ERASE_DATA) {
            health.counters.clear();
            health.countersSinceReset.reset();
            return true;
        }
        // The guard text is demanded for this action alone; erasing above does without it.
        if (addressed.action != Action::RESET_ALL || !isGuardText(command))
            return false;
        // An empty set, not an absent one: with no set at all, setOf would fall back to the
        // factory counters and the reset would not show.
        health.countersSinceReset = Counters{};
        return true;
    });
}

} // namespace Simulator
