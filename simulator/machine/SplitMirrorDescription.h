#pragma once

#include <cstdint>

namespace Simulator {

// One half of a split mirror: the volume signatures that pair it with its partner, whether the
// host's BIOS hides it, and whether it is the backup, with the time the backup was taken.
struct SplitMirrorDescription {
    std::uint32_t signature = 0;
    std::uint32_t otherSignature = 0;
    bool hidden = false;
    bool backup = false;
    std::uint32_t backupTimestamp = 0;
    bool operator==(const SplitMirrorDescription&) const = default;
};

} // namespace Simulator
