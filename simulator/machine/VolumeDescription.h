#pragma once

#include <cstdint>
#include <string>

// What a logical drive plays beyond holding data, as the machine file describes it: the
// parity groups it is striped over, and its part in the controller's solid-state caching.
namespace Simulator {

struct VolumeRoleDescription {
    // RAID 50 and 60: the parity groups, each of the same number of drives; 0 for the other
    // levels.
    unsigned parityGroups = 0;
};

} // namespace Simulator
