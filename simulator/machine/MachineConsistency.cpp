/*
 * Checks that a machine description fits together and reports a misfit with the path of its value
 * to a ReadProblem. Each controller goes through its bays, array members, logical drives, model
 * limits and caching; then come serial numbers and slots across controllers, faults and adapters.
 * A stage starts only while no problem is found, because later ones build on what earlier ones
 * have established. After a change, controllers equal to their former state skip their own checks.
 * The block arithmetic that places logical drives on an array is here too, and goes through them
 * in list order.
 */
#include "simulator/machine/MachineConsistency.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <set>
#include <string_view>
#include <tuple>

#include "simulator/machine/AdapterConsistency.h"
#include "simulator/machine/ModelLimits.h"
#include "simulator/machine/RaidLevel.h"
#include "simulator/machine/SizeText.h"
#include "simulator/machine/VolumeConsistency.h"

namespace Simulator {

namespace {

// at("$", "controllers", 0) gives "$.controllers[0]", which can be the base of the next call for a
// deeper path.
std::string at(const std::string& base, const char* list, std::size_t index)
{
    return base + "." + list + "[" + std::to_string(index) + "]";
}

// For each drive, the first drive in the same bay of the same box on the same port: itself
// unless an earlier one stands there.
std::vector<std::size_t> firstInEachBay(const std::vector<PhysicalDriveDescription>& drives)
{
    // The tuple holds references, so comparing two places copies no port text.
    const auto place = [&](std::size_t i) { return std::tie(drives[i].port, drives[i].box, drives[i].bay); };
    std::vector<std::size_t> order(drives.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort must be stable: drives in the same bay then keep their list order, and the lowest
    // index leads its group.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) { return place(left) < place(right); });
    std::vector<std::size_t> first(drives.size());
    // An equal neighbour passes its own first drive on, so a whole group ends up with its leader.
    // With drives 0 and 2 in one bay and drive 1 in a lower one, the order is 1, 0, 2 and first
    // becomes 0, 1, 0.
    for (std::size_t n = 0; n < order.size(); ++n)
        first[order[n]] = n > 0 && place(order[n]) == place(order[n - 1]) ? first[order[n - 1]] : order[n];
    return first;
}

void checkBays(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    const std::vector<std::size_t> first = firstInEachBay(controller.drives);
    for (std::size_t i = 0; i < controller.drives.size() && !problem.found(); ++i) {
        const PhysicalDriveDescription& drive = controller.drives[i];
        if (first[i] != i)
            problem.report(at(path, "drives", i), "bay " + std::to_string(drive.bay) + " of box " +
                                                      std::to_string(drive.box) + " on port " + drive.port +
                                                      " already holds drives[" + std::to_string(first[i]) + "]");
        // Bays count from 1, so in an enclosure of 8 bays both 0 and 9 are refused. A drive whose
        // port and box match no enclosure passes.
        for (const EnclosureDescription& enclosure : controller.enclosures) {
            if (enclosure.port == drive.port && enclosure.box == drive.box && (drive.bay == 0 || drive.bay > enclosure.bays))
                problem.report(at(path, "drives", i) + ".bay", "box " + std::to_string(drive.box) + " on port " +
                                                                  drive.port + " has bays 1 to " +
                                                                  std::to_string(enclosure.bays));
        }
    }
}

void checkMembers(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    // A data drive belongs to one array; a spare may serve several arrays, but never one of
    // them twice and never as a data drive. A location names one drive and a drive has one
    // location, so the drives are told apart by their numbers.
    const std::size_t drives = controller.drives.size();
    // The name of the array that holds the drive's data, null while none does. The pointers lead
    // into controller.arrays, which does not change during the check.
    std::vector<const std::string*> dataOwner(drives, nullptr);
    std::vector<bool> spares(drives, false);
    // The spares of all arrays are gathered before any drive is claimed, so a data drive of the
    // first array that is a spare of the last one is still noticed. Locations that name no drive
    // are passed over here; claim reports them.
    for (const ArrayDescription& array : controller.arrays) {
        for (const std::string& location : array.spares) {
            if (const std::optional<unsigned> number = driveNumberAt(controller, location))
                spares[*number] = true;
        }
    }
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const ArrayDescription& array = controller.arrays[a];
        // Paths are written out only for a problem.
        const auto arrayPath = [&] { return at(path, "arrays", a); };
        const auto claim = [&](const std::vector<std::string>& locations, const char* list, bool spare) {
            // Starts anew for each list, which lets a spare appear in several arrays but not twice
            // in one. A repeated data drive already has an owner and is caught by that.
            std::vector<bool> listed(drives, false);
            for (std::size_t d = 0; d < locations.size() && !problem.found(); ++d) {
                const std::string& location = locations[d];
                const auto drivePath = [&] { return at(arrayPath(), list, d); };
                // The number is an index into dataOwner, spares and listed, so the missing drive
                // has to be ruled out before the tests that follow.
                const std::optional<unsigned> number = driveNumberAt(controller, location);
                if (!number)
                    problem.report(drivePath(), "no drive at " + location);
                else if (dataOwner[*number] != nullptr)
                    problem.report(drivePath(), "drive " + location + " is already in array " + *dataOwner[*number]);
                else if (!spare && spares[*number])
                    problem.report(drivePath(), "drive " + location + " is a spare and cannot hold data");
                else if (listed[*number])
                    problem.report(drivePath(), "drive " + location + " is listed twice in array " + array.name);
                else {
                    listed[*number] = true;
                    // A spare gets no owner, otherwise the next array that shares it would be
                    // refused.
                    if (!spare)
                        dataOwner[*number] = &array.name;
                }
            }
        };
        claim(array.drives, "drives", false);
        claim(array.spares, "spares", true);
        if (array.drives.empty())
            problem.report(arrayPath() + ".drives", "an array needs at least one drive");
    }
}

// The partitions lie one after the other from the first partition block on; drivePath() gives
// the logical drive's path.
template <class Path>
void checkPartitions(const LogicalDriveDescription& drive, const Path& drivePath, ReadProblem& problem)
{
    // Sizes are counted in whole blocks, each partition rounded down on its own.
    std::uint64_t blocks = 0;
    for (const PartitionDescription& partition : drive.partitions)
        blocks += partition.sizeBytes / BLOCK_BYTES;
    // The blocks before the first partition count only when there is a partition; a logical drive
    // without any needs no room for them.
    if (!drive.partitions.empty() && firstPartitionBlock + blocks > drive.sizeBytes / BLOCK_BYTES)
        problem.report(drivePath() + ".partitions", "the partitions need " + formatSize(blocks * BLOCK_BYTES) + " after the first " +
                                                      std::to_string(firstPartitionBlock) + " blocks, logical drive " +
                                                      std::to_string(drive.number) + " holds " + formatSize(drive.sizeBytes));
}

// Places each array's logical drives one after the other, as blocks on each member drive, and
// compares the end with what the smallest member offers. Expects the array's drives to have been
// checked by checkMembers, since a location without a drive would be left out of that smallest
// size.
void checkLogicalDrives(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    // Shared by all arrays of the controller, because a logical drive's number must be unique
    // across them.
    std::set<unsigned> numbers;
    for (std::size_t a = 0; a < controller.arrays.size() && !problem.found(); ++a) {
        const ArrayDescription& array = controller.arrays[a];
        const auto arrayPath = [&] { return at(path, "arrays", a); };
        const auto count = static_cast<unsigned>(array.drives.size());
        const std::uint64_t offered = smallestDriveBlocks(controller, array.drives);
        std::uint64_t used = 0;
        for (std::size_t l = 0; l < array.logicalDrives.size() && !problem.found(); ++l) {
            const LogicalDriveDescription& drive = array.logicalDrives[l];
            const auto drivePath = [&] { return at(arrayPath(), "logicalDrives", l); };
            const RaidLevel level = *raidLevelNamed(drive.raid);
            const unsigned groups = parityGroupsOf(drive);
            if (!numbers.insert(drive.number).second) {
                problem.report(drivePath() + ".number", "logical drive " + std::to_string(drive.number) + " is numbered twice");
                return;
            }
            // Comes before the size is worked out: blocksPerDrive has a real answer only for a
            // drive count that leaves the level some data drives.
            if (!suitsDriveCount(level, count, groups)) {
                problem.report(drivePath() + ".raid", "RAID " + drive.raid + " needs " + driveCountRule(level) +
                                                        ", array " + array.name + " has " + std::to_string(count));
                return;
            }
            checkPartitions(drive, drivePath, problem);
            // Without an offset of its own a logical drive starts where the one before it ends.
            // With 1000 blocks used, an offset of 1200 leaves a gap of 200, and one of 900 is
            // refused as an overlap.
            const std::uint64_t offset = drive.placement.dataOffset.value_or(used);
            if (offset < used) {
                problem.report(drivePath() + ".dataOffset", "logical drive " + std::to_string(drive.number) +
                                                              " starts inside the logical drive before it");
                return;
            }
            used = offset + blocksPerDrive(drive, count);
            if (used > offered)
                problem.report(drivePath() + ".size", "the logical drives of array " + array.name + " need " +
                                                        formatSize(used * BLOCK_BYTES) + " of each drive, its smallest drive holds " +
                                                        formatSize(offered * BLOCK_BYTES));
        }
        if (!problem.found() && array.logicalDrives.empty())
            problem.report(arrayPath() + ".logicalDrives", "an array needs at least one logical drive");
    }
}

// The order matters: a location names a single drive only once checkBays has found no shared bay,
// and the logical drives can be measured only once the arrays' members are known to exist.
void checkController(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    checkBays(controller, path, problem);
    if (!problem.found())
        checkMembers(controller, path, problem);
    if (!problem.found())
        checkLogicalDrives(controller, path, problem);
    if (!problem.found())
        checkModelLimits(controller, path, problem);
    if (!problem.found())
        checkCaching(controller, path, problem);
}

// Each controller has a serial number of its own, and no two controllers on the host's
// bus share a slot.
void checkControllerIdentities(const Machine& machine, ReadProblem& problem)
{
    // Both maps lead from the identity to the path of its first holder, which the message about a
    // second one names.
    std::map<std::string, std::string> serials;
    std::map<unsigned, std::string> slots;
    const auto claimSerial = [&](const ControllerDescription& controller, const std::string& path) {
        const auto [holder, added] = serials.emplace(controller.serialNumber, path);
        if (!added)
            problem.report(path + ".serialNumber", "serial number " + controller.serialNumber + " is already " +
                                                       holder->second + "'s");
    };
    for (std::size_t c = 0; c < machine.controllers.size() && !problem.found(); ++c) {
        const ControllerDescription& controller = machine.controllers[c];
        const std::string path = at("$", "controllers", c);
        claimSerial(controller, path);
        // Remote controllers draw on the same serial numbers as the host's own, but their slots
        // are not compared.
        for (std::size_t r = 0; r < controller.remoteControllers.size() && !problem.found(); ++r)
            claimSerial(controller.remoteControllers[r], at(path, "remoteControllers", r));
        if (!controller.onHostBus() || problem.found())
            continue;
        const auto [holder, added] = slots.emplace(controller.slot, path);
        if (!added)
            problem.report(path + ".slot", "slot " + std::to_string(controller.slot) + " already holds " + holder->second);
    }
}

} // namespace

// Checks one controller outside a machine, so paths start at "controller". Its remote controllers,
// and serial numbers or slots shared with others, are not looked at.
void checkControllerConsistency(const ControllerDescription& controller, ReadProblem& problem)
{
    checkController(controller, "controller", problem);
}

namespace {

// The number a location part writes, as the location text writes it: decimal digits without
// a leading zero.
std::optional<unsigned> partNumber(std::string_view text)
{
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars reports an empty text or a number too large for unsigned, and takes no sign or
    // leading space. The end test refuses trailing characters such as "5x", and the last one
    // refuses "07", while "0" alone is accepted.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return number;
}

} // namespace

// Compares each drive's port, box and bay with the location's parts instead of writing each
// drive's location out: every reply that lists an array's drives asks this for each of them.
std::optional<unsigned> driveNumberAt(const ControllerDescription& controller, const std::string& location)
{
    // "port:box:bay", or "box:bay" for a drive that names no port.
    const std::string_view text(location);
    // The text is split from the right: "1I:2:5" has its last colon at 4 and the one before at 2,
    // giving port "1I", box 2 and bay 5. "2:5" has no earlier colon, so its port is empty and
    // matches only a drive with an empty port.
    const std::size_t last = text.rfind(':');
    // A colon at position 0 leaves no box, and last - 1 would wrap around in the next search.
    if (last == std::string_view::npos || last == 0)
        return std::nullopt;
    const std::size_t before = text.rfind(':', last - 1);
    const std::size_t boxStart = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view port = before == std::string_view::npos ? std::string_view() : text.substr(0, before);
    const std::optional<unsigned> box = partNumber(text.substr(boxStart, last - boxStart));
    const std::optional<unsigned> bay = partNumber(text.substr(last + 1));
    if (!box || !bay)
        return std::nullopt;
    // The result is the drive's index in controller.drives, so it holds only until that list
    // changes.
    for (std::size_t i = 0; i < controller.drives.size(); ++i) {
        const PhysicalDriveDescription& drive = controller.drives[i];
        if (drive.box == *box && drive.bay == *bay && drive.port == port)
            return static_cast<unsigned>(i);
    }
    return std::nullopt;
}

// Gives the size in whole blocks, rounded down. Locations without a drive are skipped.
std::uint64_t smallestDriveBlocks(const ControllerDescription& controller, const std::vector<std::string>& drives)
{
    std::uint64_t smallest = UINT64_MAX;
    for (const std::string& location : drives) {
        if (const std::optional<unsigned> number = driveNumberAt(controller, location))
            smallest = std::min(smallest, controller.drives[*number].sizeBytes / BLOCK_BYTES);
    }
    // With no drive found the answer is 0, so that nothing fits, rather than the huge starting
    // value.
    return smallest == UINT64_MAX ? 0 : smallest;
}

// A count of 0 stands for a single group, which keeps callers from having to treat it apart.
unsigned parityGroupsOf(const LogicalDriveDescription& drive)
{
    return drive.roles.parityGroups == 0 ? 1 : drive.roles.parityGroups;
}

// The blocks each drive of the array gives up to the logical drive, its share of parity or
// mirroring included through the number of data drives.
std::uint64_t blocksPerDrive(const LogicalDriveDescription& drive, unsigned driveCount)
{
    const std::optional<RaidLevel> level = raidLevelNamed(drive.raid);
    const unsigned data = level ? dataDrives(*level, driveCount, parityGroupsOf(drive)) : 0;
    // An unknown level or an unsuitable drive count gives a size beyond any real drive. Half the
    // range leaves room to add an ordinary offset without wrapping to a small number.
    if (data == 0)
        return UINT64_MAX / 2;
    // A size that ends inside a block takes the whole block.
    const std::uint64_t blocks = (drive.sizeBytes + BLOCK_BYTES - 1) / BLOCK_BYTES;
    const std::uint64_t strip = std::uint64_t{drive.stripeKiB} * 1024 / BLOCK_BYTES;
    // A stripe size of 0 has no strips to keep whole, so the blocks are shared out evenly and
    // rounded up: 10 blocks on 3 data drives take 4 each.
    if (strip == 0)
        return (blocks + data - 1) / data;
    // Whole strips on every drive, as the controller lays a logical drive out; when the whole
    // strips fill their rows exactly, the partial strip left over stands on every drive.
    const std::uint64_t row = strip * data;
    // With strips of 4 blocks and 3 data drives a row is 12. For 26 blocks, 6 whole strips fill 2
    // rows and 2 blocks are left, so each drive gives 2 * 4 + 2 = 10. For 30 blocks, the seventh
    // strip opens a third row, which counts in full: 3 * 4 = 12.
    if ((blocks / strip) % data == 0)
        return blocks / row * strip + blocks % strip;
    return (blocks / row + 1) * strip;
}

// The end of the last logical drive in the list, gaps included, because a fixed offset replaces
// the running end. This relies on the list being in the order of the offsets, which
// checkLogicalDrives enforces.
std::uint64_t blocksUsedPerDrive(const ArrayDescription& array)
{
    std::uint64_t end = 0;
    for (const LogicalDriveDescription& drive : array.logicalDrives)
        end = drive.placement.dataOffset.value_or(end) + blocksPerDrive(drive, static_cast<unsigned>(array.drives.size()));
    return end;
}

// Follows the same walk as blocksUsedPerDrive but stops at the drive's start. The drive is matched
// by number, so a copy of it will do; one that is not in the array gets the end of the last, where
// it would be placed next.
std::uint64_t dataOffsetOf(const ArrayDescription& array, const LogicalDriveDescription& drive)
{
    std::uint64_t end = 0;
    for (const LogicalDriveDescription& before : array.logicalDrives) {
        const std::uint64_t offset = before.placement.dataOffset.value_or(end);
        if (before.number == drive.number)
            return offset;
        end = offset + blocksPerDrive(before, static_cast<unsigned>(array.drives.size()));
    }
    return end;
}

namespace {

// Remote controllers pass the same checks as the one they are reached through, but their own
// remote controllers are not followed.
void checkHostController(const ControllerDescription& controller, std::size_t index, ReadProblem& problem)
{
    const std::string path = at("$", "controllers", index);
    checkController(controller, path, problem);
    for (std::size_t r = 0; r < controller.remoteControllers.size() && !problem.found(); ++r)
        checkController(controller.remoteControllers[r], at(path, "remoteControllers", r), problem);
}

// What the checks across controllers and those of the adapters read of a controller: its
// serial number and slot, its remote controllers' serial numbers and how it is reached.
bool sameIdentity(const ControllerDescription& before, const ControllerDescription& after)
{
    const auto serials = [](const ControllerDescription& controller) {
        std::vector<std::string> found;
        for (const ControllerDescription& remote : controller.remoteControllers)
            found.push_back(remote.serialNumber);
        return found;
    };
    // The remote serial numbers are compared in order, so swapping two counts as a change. A field
    // that the checks across controllers or the adapters' checks start to read has to be added
    // here, or a change to it would go unchecked.
    return before.serialNumber == after.serialNumber && before.slot == after.slot && before.driver == after.driver &&
           before.remote == after.remote && serials(before) == serials(after);
}

// With `before` null every controller is checked. Otherwise those equal to their former selves are
// skipped, while identities, faults and adapters are checked again, as a change in one controller
// can clash with an unchanged one.
void checkMachine(const Machine& machine, const Machine* before, ReadProblem& problem)
{
    // Controllers are paired by index, so a different count makes all of them be checked again.
    const bool sameCount = before != nullptr && before->controllers.size() == machine.controllers.size();
    for (std::size_t c = 0; c < machine.controllers.size() && !problem.found(); ++c) {
        const ControllerDescription& controller = machine.controllers[c];
        if (!(sameCount && controller == before->controllers[c]))
            checkHostController(controller, c, problem);
    }
    if (!problem.found())
        checkControllerIdentities(machine, problem);
    for (std::size_t f = 0; f < machine.faults.size() && !problem.found(); ++f) {
        const FaultDescription& fault = machine.faults[f];
        // A fault that names a device is not held to a controller index. For the others the index
        // is checked first, because the tape test uses it to reach the controller.
        if (fault.device.empty() && fault.controller >= machine.controllers.size())
            problem.report(at("$", "faults", f) + ".controller", "there is no controller " + std::to_string(fault.controller));
        else if (fault.tape && fault.device.empty() && *fault.tape >= machine.controllers[fault.controller].tapes.size())
            problem.report(at("$", "faults", f) + ".tape",
                           "controller " + std::to_string(fault.controller) + " has no tape drive " + std::to_string(*fault.tape));
    }
    if (!problem.found())
        checkAdapterConsistency(machine, problem);
}

} // namespace

void checkConsistency(const Machine& machine, ReadProblem& problem) { checkMachine(machine, nullptr, problem); }

// `before` should have passed the checks itself: whatever is wrong within an unchanged controller
// is not looked for again.
void checkChangedConsistency(const Machine& before, const Machine& machine, ReadProblem& problem)
{
    checkMachine(machine, &before, problem);
}

// The rest of the machine is as it was, so only the changed controller's own hardware is
// checked, unless what other checks read of it changed too.
void checkChangedControllerConsistency(const Machine& machine, std::size_t index, const ControllerDescription& changed,
                                       ReadProblem& problem)
{
    // `index` must be that of an existing controller, and `machine` must still hold its old state
    // for the comparison to mean anything.
    if (sameIdentity(machine.controllers[index], changed)) {
        checkHostController(changed, index, problem);
        return;
    }
    // The change is tried on a copy, so `machine` stays as it was and serves as the former state,
    // which limits the hardware checks to the changed controller.
    Machine after = machine;
    after.controllers[index] = changed;
    checkMachine(after, &machine, problem);
}

} // namespace Simulator
