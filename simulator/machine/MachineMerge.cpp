/*
 * Merges two machines that grew from one base, writing the result into theirs. The controllers go
 * first, then the system variables, then the remaining members, and each is settled by mergePart,
 * which compares whole values with ==. The first conflict ends the chain, so what was merged
 * before it stays in theirs.
 */
#include "simulator/machine/MachineMerge.h"

namespace Simulator {

namespace {

// One part: taken from ours when only ours changed it; false when both changed it apart.
template <typename Part>
bool mergePart(const Part& base, const Part& ours, Part& theirs)
{
    // Theirs already holds the right value here: ours changed nothing, or both sides made the same
    // change.
    if (ours == base || ours == theirs)
        return true;
    if (!(theirs == base))
        return false;
    theirs = ours;
    return true;
}

// A list whose length neither side changed merges element by element, any other as one part.
template <typename Element>
bool mergeList(const std::vector<Element>& base, const std::vector<Element>& ours, std::vector<Element>& theirs,
               const std::string& path, std::string& conflict)
{
    // Indexes pair up only while all three lengths agree. With 2 controllers in base, 3 in ours
    // and 2 in theirs with one edited, both lists count as changed and the conflict is the whole
    // list.
    if (base.size() != ours.size() || base.size() != theirs.size()) {
        if (mergePart(base, ours, theirs))
            return true;
        conflict = path;
        return false;
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (!mergePart(base[i], ours[i], theirs[i])) {
            conflict = path + "[" + std::to_string(i) + "]";
            return false;
        }
    }
    return true;
}

bool mergeVariables(const Machine& base, const Machine& ours, Machine& theirs, std::string& conflict)
{
    auto names = [](const Machine& machine, std::vector<std::string>& into) {
        for (const auto& [name, value] : machine.systemVariables)
            into.push_back(name);
    };
    std::vector<std::string> all;
    names(base, all);
    names(ours, all);
    // A name in both base and ours comes up twice, harmlessly, since the second pass finds nothing
    // left to merge. A variable only theirs added is not visited and stays.
    for (const std::string& name : all) {
        const auto value = [&](const Machine& machine) {
            const auto found = machine.systemVariables.find(name);
            return found == machine.systemVariables.end() ? std::optional<std::string>() : found->second;
        };
        // An empty optional stands for an absent variable, so a removal merges like any other
        // change: removed in ours and untouched in theirs, it is erased below.
        std::optional<std::string> merged = value(theirs);
        if (!mergePart(value(base), value(ours), merged)) {
            conflict = "$.systemVariables." + name;
            return false;
        }
        if (merged)
            theirs.systemVariables[name] = *merged;
        else
            theirs.systemVariables.erase(name);
    }
    return true;
}

} // namespace

bool mergeMachines(const Machine& base, const Machine& ours, Machine& theirs, std::string& conflict)
{
    const auto part = [&](const auto member, const char* path) {
        if (mergePart(base.*member, ours.*member, theirs.*member))
            return true;
        conflict = path;
        return false;
    };
    return mergeList(base.controllers, ours.controllers, theirs.controllers, "$.controllers", conflict) &&
           mergeVariables(base, ours, theirs, conflict) && part(&Machine::user, "$.user") &&
           part(&Machine::system, "$.system") && part(&Machine::removableMedia, "$.removableMedia") &&
           part(&Machine::bootDevices, "$.bootDevices") && part(&Machine::faults, "$.faults") &&
           part(&Machine::hostAdapters, "$.hostAdapters") && part(&Machine::csmiAdapters, "$.csmiAdapters") &&
           part(&Machine::fibreLibraries, "$.fibreLibraries") && part(&Machine::managementBoard, "$.managementBoard");
}

} // namespace Simulator
