/*
 * Decides whether a list of drives repairs an array and, if so, swaps the new drives in for the
 * failed ones. replacesFailedDrives only checks; replaceFailedDrives repeats that check before its
 * first change and then edits the array and its logical drives; healArrayHolding finds the array
 * by logical drive number and hands over to it. Drives are matched by their location text
 * throughout.
 */
#include "simulator/devices/controllers/FailedDriveReplacement.h"

#include <algorithm>
#include <set>

#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

// The result points into the controller's own drive list, and is null for a location with no
// drive.
const PhysicalDriveDescription* driveAt(const ControllerDescription& controller, const std::string& location)
{
    const auto found = std::find_if(controller.drives.begin(), controller.drives.end(),
                                    [&](const PhysicalDriveDescription& drive) { return drive.location() == location; });
    return found != controller.drives.end() ? &*found : nullptr;
}

// A location with no drive does not count as failed, so the array can only be healed if the record
// keeps that location.
bool isFailed(const ControllerDescription& controller, const std::string& location)
{
    const PhysicalDriveDescription* drive = driveAt(controller, location);
    return drive != nullptr && drive->status == "failed";
}

bool isFreeAndHealthy(const ControllerDescription& controller, const std::string& location)
{
    const PhysicalDriveDescription* drive = driveAt(controller, location);
    bool spare = false;
    return drive != nullptr && drive->status != "failed" && arrayHolding(controller, location, spare) == nullptr;
}

// The drives of the record that the array does not hold yet, in the record's order.
std::vector<std::string> newDrives(const ArrayDescription& array, const std::vector<std::string>& drives)
{
    std::vector<std::string> added;
    for (const std::string& location : drives) {
        if (std::find(array.drives.begin(), array.drives.end(), location) == array.drives.end())
            added.push_back(location);
    }
    return added;
}

// The states of a logical drive that lost a drive and now has one to rebuild onto.
bool waitsForDrive(const LogicalDriveDescription& drive)
{
    return drive.status == "interim recovery" || drive.status == "failed";
}

}  // namespace

bool replacesFailedDrives(const ControllerDescription& controller, const ArrayDescription& array,
                          const std::vector<std::string>& drives)
{
    const std::set<std::string> wanted(drives.begin(), drives.end());
    // A set smaller than the list reveals a location named twice.
    if (wanted.size() != drives.size() || drives.size() != array.drives.size())
        return false;
    std::size_t failed = 0;
    for (const std::string& location : array.drives) {
        const bool kept = wanted.count(location) != 0;
        // The penalty exceeds any possible number of new drives, so the comparison below must
        // fail: in an array of 4, a failed drive that stays adds 5, while at most 4 can be new.
        if (isFailed(controller, location))
            failed += kept ? array.drives.size() + 1 : 1;  // a failed drive that stays heals nothing
        else if (!kept)
            return false;
    }
    const std::vector<std::string> added = newDrives(array, drives);
    // For an array A, B, C with B failed, the record A, C, D gives one failed and one added drive
    // and passes. The array's unchanged list has nothing added and is refused.
    if (failed == 0 || failed != added.size())
        return false;
    return std::all_of(added.begin(), added.end(),
                       [&](const std::string& location) { return isFreeAndHealthy(controller, location); });
}

bool replaceFailedDrives(ControllerDescription& controller, ArrayDescription& array, const std::vector<std::string>& drives)
{
    if (!replacesFailedDrives(controller, array, drives))
        return false;
    const std::vector<std::string> added = newDrives(array, drives);
    // The check above guarantees as many new drives as failed ones, so this iterator is not read
    // past the end. Healthy drives keep their positions in the array.
    auto next = added.begin();
    for (std::string& location : array.drives) {
        if (isFailed(controller, location))
            location = *next++;
    }
    for (LogicalDriveDescription& drive : array.logicalDrives) {
        if (waitsForDrive(drive))
            drive.status = "ready for recovery";
    }
    return true;
}

bool healArrayHolding(ControllerDescription& controller, unsigned logicalDrive, const std::vector<std::string>& drives)
{
    for (ArrayDescription& array : controller.arrays) {
        const bool holds = std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(),
                                       [&](const LogicalDriveDescription& drive) { return drive.number == logicalDrive; });
        // The first array with the number settles the answer, even when its drives cannot be
        // healed.
        if (holds)
            return replaceFailedDrives(controller, array, drives);
    }
    return false;
}

}  // namespace Simulator
