#pragma once

#include <string>
#include <vector>

namespace Simulator {

// The fan and power-supply modules of an enclosure, each by its state: "ok", "degraded",
// "failed" or "missing". Sense Bus Parameters reports them in its module block.
struct EnclosureModules {
    std::vector<std::string> fans;
    std::vector<std::string> powerSupplies;

    bool present() const { return !fans.empty() || !powerSupplies.empty(); }
    bool operator==(const EnclosureModules&) const = default;
};

} // namespace Simulator
