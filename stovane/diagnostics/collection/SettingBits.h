#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "interface/InterfaceName.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// A bit whose entry is made in either state, its meaning chosen by the state, with a severity
// for the set state only (none when null).
struct SettingBit {
    std::uint8_t mask;
    Interface::FlagNames names;
    const char* severityWhenSet;
};

// Appends below the structure's member of that name one bit entry per bit of the table, in the
// table's order.
void attachSettingBits(const DumpRecord& structure, const char* member, std::uint8_t field,
                       std::span<const SettingBit> bits);

} // namespace Diagnostics
