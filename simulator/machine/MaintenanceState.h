#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Simulator {

// A controller's maintenance state, as Set Maintenance last left it: the blink duration word
// (tenths of a second, plus one) and the elapsed count, and per flag the drives, by location,
// whose maintenance byte has it set: the locate LED blinking, the power-supply load tests A
// and B running.
struct MaintenanceState {
    std::uint32_t duration = 0;
    std::uint32_t elapsed = 0;
    std::vector<std::string> blinking;
    std::vector<std::string> loadTestA;
    std::vector<std::string> loadTestB;

    bool present() const
    {
        return duration != 0 || elapsed != 0 || !blinking.empty() || !loadTestA.empty() || !loadTestB.empty();
    }
    bool operator==(const MaintenanceState&) const = default;
};

} // namespace Simulator
