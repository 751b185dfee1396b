#pragma once

#include <array>
#include <cstdint>

#include "common/String.h"

// One operating-system volume of an array's logical drives, as the controller's local
// logical-drive enumeration reports it. The four texts travel with the record; nothing fills
// them yet.
struct ArrayStringRecord {
    std::uint16_t volumeNumber = 0;
    std::array<Common::string, 4> texts;
    std::uint32_t handle = 0;
    std::uint8_t inUse = 0;
    // The search for the drive's disk could not ask every disk (one timed out, or answered short
    // of its identifier).
    bool diskUnanswered = false;
    bool diskTimedOut = false;
    bool diskCutShort = false;
    // The driver named the disk by the drive's place, not by its identifier.
    bool diskNamedByPlace = false;
    Common::string accessName;
};
