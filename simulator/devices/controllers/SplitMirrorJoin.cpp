/*
 * Joins two logical drives back into one mirrored volume, either as a plain join or as a
 * roll-back. join locates both volumes, checks that they form a pair and that the record names
 * exactly their combined drives, then merges the arrays, removes one volume and raises the level
 * of the other. Merging moves arrays and logical drives in memory, so names and numbers are saved
 * beforehand and used to find the survivors again.
 */
#include "simulator/devices/controllers/SplitMirrorJoin.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/RemirrorJoin.h"
#include "simulator/devices/controllers/SplitMirrorCommands.h"
#include "simulator/machine/MachineConsistency.h"

namespace Simulator {

namespace {

constexpr std::uint16_t MIRROR_MODE = 2;
constexpr std::uint16_t THREE_WAY_MIRROR_MODE = 6;

// Points into the controller's vectors, so it is valid only until an array or logical drive is
// added or removed. Both pointers are null when the number is not found.
struct Located {
    ArrayDescription* array = nullptr;
    LogicalDriveDescription* drive = nullptr;
};

Located locate(ControllerDescription& controller, unsigned number)
{
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.number == number)
                return {&array, &drive};
        }
    }
    return {};
}

// The link must hold in both directions: signatures 5 and 9 pair only if the first names 9 as its
// partner and the second names 5.
bool splitPartners(const LogicalDriveDescription& first, const LogicalDriveDescription& second)
{
    return first.roles.splitMirror && second.roles.splitMirror &&
           first.roles.splitMirror->otherSignature == second.roles.splitMirror->signature &&
           second.roles.splitMirror->otherSignature == first.roles.splitMirror->signature;
}

// The drive count separates the plain levels from the striped ones: mode 2 gives "1" on 2 drives
// and "1+0" on 4, mode 6 gives "1adm" on 3 and "1+0adm" on 6.
std::string mirroredLevel(std::uint16_t mode, std::size_t drives)
{
    if (mode == THREE_WAY_MIRROR_MODE)
        return drives == 3 ? "1adm" : "1+0adm";
    return drives == 2 ? "1" : "1+0";
}

// The other array's drives and logical drives go to the target's array; the other array goes.
void mergeArrays(ControllerDescription& controller, ArrayDescription& target, const ArrayDescription* other)
{
    // An earlier join of another pair may have merged the arrays already; going on would duplicate
    // the drives and erase the target.
    if (other == &target)
        return;
    // The contents are copied before the erase, which destroys `other` and can shift the target to
    // another place.
    target.drives.insert(target.drives.end(), other->drives.begin(), other->drives.end());
    target.logicalDrives.insert(target.logicalDrives.end(), other->logicalDrives.begin(), other->logicalDrives.end());
    controller.arrays.erase(std::find_if(controller.arrays.begin(), controller.arrays.end(),
                                         [other](const ArrayDescription& array) { return &array == other; }));
}

bool join(ControllerDescription& controller, const LegacyCommand& command, const LOGICAL_DRIVE_CONFIG& record)
{
    const unsigned number = command.unit & 0xFFFF;
    const Located target = locate(controller, number);
    const Located other = locate(controller, record.wOtherVolumeDriveNumber);
    const std::optional<std::vector<std::string>> named = recordDataDrives(controller, command);
    // The null tests come first because the pair checks dereference both locations.
    if (target.drive == nullptr || other.drive == nullptr || target.drive == other.drive || !named ||
        !(splitPartners(*target.drive, *other.drive) || isRemirrorPair(*target.array, *target.drive, *other.array, *other.drive, record)) ||
        (record.wFaultToleranceMode != MIRROR_MODE && record.wFaultToleranceMode != THREE_WAY_MIRROR_MODE))
        return false;
    // Sets make the comparison independent of order, and they also cover two volumes that already
    // share an array.
    std::set<std::string> both(target.array->drives.begin(), target.array->drives.end());
    both.insert(other.array->drives.begin(), other.array->drives.end());
    if (std::set<std::string>(named->begin(), named->end()) != both || named->size() != record.wAssignedDrives)
        return false;
    // The backup's data goes onto the primary's drives; the volume the host knows stays.
    const bool rollBack = record.bBreakUpFlags == ROLL_BACK_REQUEST;
    // A join keeps the addressed volume, a roll-back keeps the one named in the record.
    const Located kept = rollBack ? other : target;
    const Located gone = rollBack ? target : other;
    // Copied out now, because the pointers in kept and gone can't be relied on after the merge.
    const std::string keptArray = kept.array->name;
    const unsigned keptNumber = kept.drive->number;
    const unsigned goneNumber = gone.drive->number;
    mergeArrays(controller, *kept.array, gone.array);
    ArrayDescription* merged = nullptr;
    for (ArrayDescription& array : controller.arrays) {
        if (array.name == keptArray)
            merged = &array;
    }
    merged->logicalDrives.erase(std::find_if(merged->logicalDrives.begin(), merged->logicalDrives.end(),
                                             [goneNumber](const LogicalDriveDescription& drive) { return drive.number == goneNumber; }));
    LogicalDriveDescription* joined = logicalDriveToChange(controller, keptNumber);
    // Uses the drive count after the merge: two single-drive arrays joined with mode 2 give 2
    // drives and level "1".
    joined->raid = mirroredLevel(record.wFaultToleranceMode, merged->drives.size());
    joined->roles.splitMirror.reset();
    ReadProblem problem;
    // The check judges the finished layout, so a false from here, unlike the earlier ones, comes
    // after the controller was changed.
    checkControllerConsistency(controller, problem);
    return !problem.found();
}

} // namespace

CommandOutcome joinLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command,
                                const LOGICAL_DRIVE_CONFIG& record)
{
    const auto change = [&](ControllerDescription& controller) { return acceptedIf(join(controller, command, record)); };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
