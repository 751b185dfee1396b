#include "simulator/devices/controllers/BackgroundTransformations.h"

#include <algorithm>
#include <limits>
#include <set>

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/MachineConsistency.h"

namespace Simulator {

namespace {

// The pace of a transformation: 100 MiB a second of the blocks it rewrites.
constexpr std::uint64_t BLOCKS_PER_SECOND = 100 * 1024 * 1024 / BLOCK_BYTES;
// The records of one change reach the controller within this time; a transformation that has
// run longer keeps the array busy, and a further change of its geometry is refused.
constexpr std::uint64_t COMMIT_WINDOW_SECONDS = 60;
constexpr unsigned WHOLE = 100;
constexpr std::uint64_t NEVER = std::numeric_limits<std::uint64_t>::max();

// When a transformation of the array begins and ends: after the one before it in the array's
// logical-drive order, and never ends while it is held.
struct Schedule {
    std::uint64_t begins = 0;
    std::uint64_t ends = 0;
};

std::optional<Schedule> scheduleOf(const ArrayDescription& array, const LogicalDriveDescription& wanted)
{
    std::uint64_t free = 0;
    for (const LogicalDriveDescription& drive : array.logicalDrives) {
        if (!drive.transformation)
            continue;
        const TransformationDescription& change = *drive.transformation;
        Schedule schedule;
        schedule.begins = std::max(change.startedAt, free);
        const bool held = change.heldPercent.has_value() || schedule.begins == NEVER;
        schedule.ends = held || NEVER - schedule.begins <= change.seconds ? NEVER : schedule.begins + change.seconds;
        if (&drive == &wanted)
            return schedule;
        free = schedule.ends;
    }
    return std::nullopt;
}

bool isRebuild(const TransformationDescription& change) { return change.kind == "rebuild"; }

// The kind of change from the drive as it was to the drive as it is now (empty: none that
// moves data), and whether it concerns every logical drive of the array (a change of its
// drives) or this one alone (a change of its own layout).
struct ChangeKind {
    std::string kind;
    bool wholeArray = false;
};

ChangeKind changeKind(const ControllerDescription& controller, const ArrayDescription& before, const LogicalDriveDescription& was,
                      const ArrayDescription& after, const LogicalDriveDescription& now)
{
    const std::set<std::string> held(before.drives.begin(), before.drives.end());
    const std::set<std::string> holds(after.drives.begin(), after.drives.end());
    if (held != holds) {
        const bool failedLeft = std::any_of(held.begin(), held.end(), [&](const std::string& location) {
            const std::optional<unsigned> number = driveNumberAt(controller, location);
            return holds.count(location) == 0 && number && controller.drives[*number].status == "failed";
        });
        if (failedLeft && held.size() == holds.size())
            return {"rebuild", true};
        if (holds.size() != held.size())
            return {holds.size() > held.size() ? "expansion" : "shrink", true};
        return {"move", true};
    }
    if (was.raid != now.raid || was.stripeKiB != now.stripeKiB || was.roles.parityGroups != now.roles.parityGroups)
        return {"migration", false};
    if (now.sizeBytes > was.sizeBytes)
        return {"extension", false};
    if (now.sizeBytes != was.sizeBytes || dataOffsetOf(before, was) != dataOffsetOf(after, now))
        return {"move", false};
    return {};
}

std::uint64_t secondsFor(const ArrayDescription& array, const LogicalDriveDescription& drive, const std::string& kind)
{
    const std::uint64_t blocks =
        kind == "rebuild" ? blocksPerDrive(drive, static_cast<unsigned>(array.drives.size())) : drive.sizeBytes / BLOCK_BYTES;
    return std::max<std::uint64_t>(1, (blocks + BLOCKS_PER_SECOND - 1) / BLOCKS_PER_SECOND);
}

// Whether a transformation of the array has run past the window of the change that started it.
bool arrayBusy(const ControllerDescription& controller, const ArrayDescription& array)
{
    const std::uint64_t now = backgroundClock(controller);
    return std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(), [&](const LogicalDriveDescription& drive) {
        const std::optional<Schedule> schedule = drive.transformation ? scheduleOf(array, drive) : std::nullopt;
        if (!schedule || now < schedule->begins || now >= schedule->ends)
            return false;
        return drive.transformation->heldPercent.has_value() || now - schedule->begins >= COMMIT_WINDOW_SECONDS;
    });
}

bool holdsFailedDrive(const ControllerDescription& controller, const ArrayDescription& array)
{
    return std::any_of(array.drives.begin(), array.drives.end(), [&](const std::string& location) {
        const std::optional<unsigned> number = driveNumberAt(controller, location);
        return number && controller.drives[*number].status == "failed";
    });
}

// Puts `kind` on the drive, unless it carries a transformation still within its window: then
// this record is one more of that change. The drive's status becomes the one it rests at
// afterwards.
void startOn(LogicalDriveDescription& drive, const ArrayDescription& array, const std::string& kind, std::uint64_t now)
{
    if (kind == "rebuild" && drive.raid == "0")
        return;
    const bool sameChange = drive.transformation && now - std::min(now, drive.transformation->startedAt) < COMMIT_WINDOW_SECONDS;
    if (!sameChange)
        drive.transformation = TransformationDescription{kind, now, 1, std::nullopt};
    drive.transformation->seconds = secondsFor(array, drive, drive.transformation->kind);
    drive.status = "ok";
    drive.health.progress = 0;
}

// The first drive the array took in place of a failed one: the one rebuilt first.
std::string firstAdded(const ArrayDescription& before, const ArrayDescription& after)
{
    for (const std::string& location : after.drives) {
        if (std::find(before.drives.begin(), before.drives.end(), location) == before.drives.end())
            return location;
    }
    return after.drives.front();
}

} // namespace

std::uint64_t backgroundClock(const ControllerDescription& controller)
{
    return controller.background.pausedAt.value_or(simulationClock().nowSeconds());
}

std::optional<TransformationView> transformationView(const ControllerDescription& controller, const ArrayDescription& array,
                                                     const LogicalDriveDescription& drive)
{
    const std::optional<Schedule> schedule = drive.transformation ? scheduleOf(array, drive) : std::nullopt;
    if (!schedule)
        return std::nullopt;
    const TransformationDescription& change = *drive.transformation;
    const std::uint64_t now = backgroundClock(controller);
    if (now >= schedule->ends)
        return std::nullopt;
    if (now < schedule->begins)
        return TransformationView{isRebuild(change) ? "ready for recovery" : "queued for expansion", 0};
    const unsigned percent = change.heldPercent.value_or(static_cast<unsigned>((now - schedule->begins) * WHOLE / change.seconds));
    return TransformationView{isRebuild(change) ? "recovering" : "expanding", std::min(percent, WHOLE - 1)};
}

void settleTransformations(ControllerDescription& controller)
{
    for (ArrayDescription& array : controller.arrays) {
        std::vector<bool> done;
        for (const LogicalDriveDescription& drive : array.logicalDrives)
            done.push_back(drive.transformation && !transformationView(controller, array, drive));
        for (std::size_t d = 0; d < done.size(); ++d) {
            LogicalDriveDescription& drive = array.logicalDrives[d];
            if (!done[d])
                continue;
            if (isRebuild(*drive.transformation))
                drive.health.rebuildingDrive.clear();
            drive.transformation.reset();
        }
    }
}

bool beginTransformation(ControllerDescription& controller, const std::optional<ArrayDescription>& before, unsigned number)
{
    if (!before)
        return true;
    const auto was = std::find_if(before->logicalDrives.begin(), before->logicalDrives.end(),
                                  [&](const LogicalDriveDescription& d) { return d.number == number; });
    ArrayDescription* array = nullptr;
    LogicalDriveDescription* now = nullptr;
    for (ArrayDescription& candidate : controller.arrays) {
        for (LogicalDriveDescription& drive : candidate.logicalDrives) {
            if (drive.number == number) {
                array = &candidate;
                now = &drive;
            }
        }
    }
    if (was == before->logicalDrives.end() || array == nullptr)
        return true;
    ChangeKind change = changeKind(controller, *before, *was, *array, *now);
    if (change.kind.empty())
        return true;
    // A logical drive that went into another array moves alone, whatever the drive counts;
    // the drives there stay at rest.
    const bool otherArray = array->name != before->name;
    if (otherArray)
        change = {"move", false};
    if (arrayBusy(controller, *before) || (otherArray && arrayBusy(controller, *array)))
        return false;
    if (change.kind != "rebuild" && holdsFailedDrive(controller, *array))
        return false;
    const std::uint64_t clock = backgroundClock(controller);
    if (!change.wholeArray) {
        startOn(*now, *array, change.kind, clock);
        return true;
    }
    for (LogicalDriveDescription& drive : array->logicalDrives)
        startOn(drive, *array, change.kind, clock);
    if (change.kind == "rebuild") {
        const std::string rebuilt = firstAdded(*before, *array);
        for (LogicalDriveDescription& drive : array->logicalDrives) {
            if (drive.transformation)
                drive.health.rebuildingDrive = rebuilt;
        }
    }
    return true;
}

// A pause holds every transformation where it stands; a resume moves their start on by the
// time the pause lasted. Pausing a paused controller, or resuming a running one, changes
// nothing.
CommandOutcome backgroundActivity(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const auto change = [&](ControllerDescription& controller) {
        std::optional<std::uint64_t>& pausedAt = controller.background.pausedAt;
        const std::uint64_t now = simulationClock().nowSeconds();
        if (command.opcode == PAUSE_BACKGROUND_ACTIVITY_OPCODE) {
            if (pausedAt)
                return Write::unchanged;
            settleTransformations(controller);
            pausedAt = now;
            return Write::changed;
        }
        if (!pausedAt)
            return Write::unchanged;
        const std::uint64_t lasted = now - std::min(now, *pausedAt);
        for (ArrayDescription& array : controller.arrays) {
            for (LogicalDriveDescription& drive : array.logicalDrives) {
                if (drive.transformation)
                    drive.transformation->startedAt += lasted;
            }
        }
        pausedAt.reset();
        return Write::changed;
    };
    return writeThrough(store, path, change, CommandOutcome{});
}

} // namespace Simulator
