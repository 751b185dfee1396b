#pragma once

#include <cstdint>
#include <optional>

#include "operations/framework/ReplyFields.h"

namespace Operations {

// The memory sizes of a cache configuration reply, each shifted left by the reply's shift
// factor. The shift is believed only below 32; with a larger one the sizes are unknown.
struct CacheSizes {
    std::uint64_t total = 0;
    std::uint64_t nonBatteryBacked = 0;
    std::uint64_t read = 0;
    std::uint64_t write = 0;

    // Empty when the shift factor is 32 or more.
    static std::optional<CacheSizes> of(const ReplyFields& cache);

    // Battery-backed memory: the total less the memory without battery; never below 0.
    std::uint64_t batteryBacked() const { return total > nonBatteryBacked ? total - nonBatteryBacked : 0; }
};

// The battery status a cache configuration reply shows: the empty text without batteries,
// failed when any battery failed, not fully charged when fewer batteries are charged than
// installed, else OK.
const char* batteryStatusOf(const ReplyFields& cache);

} // namespace Operations
