#pragma once

#include "diagnostics/DumpDecorations.h"

#include <cstdint>

namespace Operations {

// A flag bit that publishes an entry in either state: what its set state and its clear state
// mean, each with its severity (null for none).
struct TwoStateBit {
    std::uint32_t mask;
    const char* attribute;
    const char* whenSet;
    const char* whenClear;
    const char* severityWhenSet = nullptr;
    const char* severityWhenClear = nullptr;
};

// Appends the bit entry of the bit's state in the field below the structure's member of that
// name (a member that is not there loses it).
void attachStateBit(const DumpRecord& structure, const char* memberName, std::uint32_t field, const TwoStateBit& bit);

// Adds ATTR_NAME_STATUS alone to the member's own map, every other key kept.
void decorateStatus(const DumpRecord& structure, const char* memberName, const char* severity);

} // namespace Operations
