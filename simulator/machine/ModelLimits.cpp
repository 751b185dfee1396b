#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

struct FamilyLimits {
    const char* family;
    ModelLimits limits;
};

// The older family's replies carry their maps in the direct places only: 128 drives, 32
// logical drives. The SAS family's large controllers move their maps to the replies'
// extended areas: 256 drives, 64 logical drives.
constexpr FamilyLimits FAMILY_LIMITS[] = {{"legacy", {128, 32}}, {"sas", {256, 64}}};

void checkCount(std::size_t count, unsigned limit, const std::string& at, const char* what, const std::string& model,
                ReadProblem& problem)
{
    if (count > limit)
        problem.report(at, std::to_string(count) + " " + what + ", a " + model + " holds at most " + std::to_string(limit));
}

} // namespace

const ModelLimits& limitsOf(const ControllerDescription& controller)
{
    for (const FamilyLimits& entry : FAMILY_LIMITS) {
        if (controller.family == entry.family)
            return entry.limits;
    }
    return FAMILY_LIMITS[0].limits;
}

void checkModelLimits(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    const ModelLimits& limits = limitsOf(controller);
    const std::string model = controller.family + " family controller";
    checkCount(controller.drives.size(), limits.physicalDrives, path + ".drives", "drives", model, problem);
    // Tape drives are numbered after the drives, in the same maps.
    checkCount(controller.drives.size() + controller.tapes.size(), limits.physicalDrives, path + ".tapes",
               "drives and tape drives", model, problem);
    // Logical drive numbers are unique, so numbers below the limit keep the count within it.
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const ArrayDescription& array = controller.arrays[a];
        for (std::size_t l = 0; l < array.logicalDrives.size(); ++l) {
            const unsigned number = array.logicalDrives[l].number;
            if (number >= limits.logicalDrives)
                problem.report(path + ".arrays[" + std::to_string(a) + "].logicalDrives[" + std::to_string(l) + "].number",
                               "logical drive " + std::to_string(number) + ", a " + model + " numbers them 0 to " +
                                   std::to_string(limits.logicalDrives - 1));
        }
    }
}

} // namespace Simulator
