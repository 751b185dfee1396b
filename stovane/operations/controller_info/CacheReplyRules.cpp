#include "operations/controller_info/CacheReplyRules.h"

#include <cstddef>

#include <bitset>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"

namespace Operations {

namespace {

constexpr unsigned SIZE_WIDTH_BITS = 32;

} // namespace

std::optional<CacheSizes> CacheSizes::of(const ReplyFields& cache)
{
    const unsigned shift = cache.byte(offsetof(CACHE_CONFIG_STATUS, bMemorySizeShiftFactor));
    if (shift >= SIZE_WIDTH_BITS)
        return std::nullopt;
    const auto scaled = [&](std::size_t offset) { return static_cast<std::uint64_t>(cache.word(offset)) << shift; };
    CacheSizes sizes;
    sizes.total = scaled(offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize));
    sizes.nonBatteryBacked = scaled(offsetof(CACHE_CONFIG_STATUS, wNonBatteryBackedMemorySize));
    sizes.read = scaled(offsetof(CACHE_CONFIG_STATUS, wReadCacheSize));
    sizes.write = scaled(offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize));
    return sizes;
}

const char* batteryStatusOf(const ReplyFields& cache)
{
    namespace Names = Interface::StorageMod::ArrayController;
    const std::uint16_t count = cache.word(offsetof(CACHE_CONFIG_STATUS, wBatteryCount));
    if (count == 0)
        return "";
    if (cache.word(offsetof(CACHE_CONFIG_STATUS, wFailedBatteries)) != 0)
        return Names::ATTR_VALUE_BATTERY_STATUS_FAILED;
    const std::bitset<16> charged(cache.word(offsetof(CACHE_CONFIG_STATUS, wBatteryStatus)));
    if (charged.count() != count)
        return Names::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED;
    return Names::ATTR_VALUE_BATTERY_STATUS_OK;
}

} // namespace Operations
