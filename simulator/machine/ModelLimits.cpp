#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

// Both families' drive maps hold 128 drives; the SAS family addresses 64 logical drives,
// the older family 32.
constexpr ModelLimits legacyLimits{128, 32};
constexpr ModelLimits sasLimits{128, 64};

void checkCount(std::size_t count, unsigned limit, const std::string& at, const char* what, const std::string& model,
                ReadProblem& problem)
{
    if (count > limit)
        problem.report(at, std::to_string(count) + " " + what + ", a " + model + " holds at most " + std::to_string(limit));
}

} // namespace

const ModelLimits& limitsOf(const ControllerDescription& controller)
{
    return controller.isSas() ? sasLimits : legacyLimits;
}

void checkModelLimits(const ControllerDescription& controller, const std::string& path, ReadProblem& problem)
{
    const ModelLimits& limits = limitsOf(controller);
    const std::string model = controller.family + " family controller";
    checkCount(controller.drives.size(), limits.physicalDrives, path + ".drives", "drives", model, problem);
    checkCount(controller.tapes.size(), limits.physicalDrives, path + ".tapes", "tape drives", model, problem);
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
