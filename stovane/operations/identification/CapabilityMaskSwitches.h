#pragma once

#include <array>
#include <atomic>

#include "common/String.h"

namespace Operations {

// One switch of the capability mask: its argument name, the texts that turn it on and off,
// and the process-wide switch itself.
struct CapabilityMaskSwitch {
    const char* argumentName;
    const char* onValue;
    const char* offValue;
    std::atomic<bool>* value;
};

// The seven switches in the order the capability lists them.
inline constexpr std::size_t CAPABILITY_MASK_SWITCH_COUNT = 7;
const std::array<CapabilityMaskSwitch, CAPABILITY_MASK_SWITCH_COUNT>& capabilityMaskSwitches();

// The switch with exactly this argument name; null when none has it.
const CapabilityMaskSwitch* capabilityMaskSwitchNamed(const Common::string& argumentName);

} // namespace Operations
