#include "simulator/machine/VolumeConsistency.h"

#include <map>

#include "simulator/machine/MachineConsistency.h"

namespace Simulator {

namespace {

struct DriveAt {
    const ArrayDescription* array;
    const LogicalDriveDescription* drive;
    std::string path;
};

std::map<unsigned, DriveAt> logicalDrivesByNumber(const ControllerDescription& controller, const std::string& path)
{
    std::map<unsigned, DriveAt> drives;
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const ArrayDescription& array = controller.arrays[a];
        for (std::size_t l = 0; l < array.logicalDrives.size(); ++l)
            drives[array.logicalDrives[l].number] = {&array, &array.logicalDrives[l],
                                                     path + ".arrays[" + std::to_string(a) + "].logicalDrives[" +
                                                         std::to_string(l) + "]"};
    }
    return drives;
}

// The first drive of the array that is not solid-state; empty when all are.
std::string rotatingDriveOf(const ControllerDescription& controller, const ArrayDescription& array)
{
    for (const std::string& location : array.drives) {
        const std::optional<unsigned> number = driveNumberAt(controller, location);
        if (number && controller.drives[*number].type != "ssd")
            return location;
    }
    return std::string();
}

} // namespace

void checkCaching(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    const std::map<unsigned, DriveAt> drives = logicalDrivesByNumber(controller, path);
    std::map<unsigned, unsigned> cachedBy;
    for (const auto& [number, at] : drives) {
        const std::optional<unsigned> primary = at.drive->roles.caching.primary;
        if (!primary)
            continue;
        const std::string here = at.path + ".caching";
        const auto target = drives.find(*primary);
        const std::string rotating = rotatingDriveOf(controller, *at.array);
        if (!controller.health.has("ssdCaching"))
            problem.report(here, "a cache logical drive needs the controller feature \"ssdCaching\"");
        else if (!rotating.empty())
            problem.report(here, "a cache logical drive lies on solid-state drives; array " + at.array->name + " holds " +
                                     rotating + " of type " + controller.drives[*driveNumberAt(controller, rotating)].type);
        else if (*primary == number)
            problem.report(here + ".primary", "a logical drive cannot cache itself");
        else if (target == drives.end())
            problem.report(here + ".primary", "there is no logical drive " + std::to_string(*primary));
        else if (target->second.drive->roles.caching.primary)
            problem.report(here + ".primary", "logical drive " + std::to_string(*primary) + " is itself a cache logical drive");
        else if (!cachedBy.emplace(*primary, number).second)
            problem.report(here + ".primary", "logical drive " + std::to_string(*primary) + " is already cached by logical drive " +
                                                  std::to_string(cachedBy[*primary]));
        if (problem.found())
            return;
    }
}

} // namespace Simulator
