#include "operations/controller_info/CacheRatio.h"

#include <cstddef>
#include <optional>

#include "payload_layouts/ControllerLayouts.h"
#include "common/Multiples.h"
#include "common/PrintfText.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/CacheReplyRules.h"
#include "operations/controller_info/IdentifyControllerRules.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr unsigned WHOLE = 100;
constexpr unsigned TENTHS = 10;

Common::string composedRatio(unsigned readPart, unsigned writePart)
{
    return Common::printfText("ATTR_VALUE_CACHE_RATIO_%u_%u", readPart, writePart);
}

Common::string defaultRatio(const ReplyFields& cache, const std::optional<CacheSizes>& sizes)
{
    const bool allBatteryLess = sizes ? sizes->total == sizes->nonBatteryBacked
                                      : cache.word(offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize)) ==
                                            cache.word(offsetof(CACHE_CONFIG_STATUS, wNonBatteryBackedMemorySize));
    if (allBatteryLess)
        return Names::ATTR_VALUE_CACHE_RATIO_100_0;
    const unsigned readPart = cache.byte(offsetof(CACHE_CONFIG_STATUS, bDefaultPercentReadCache));
    const unsigned writePart = cache.byte(offsetof(CACHE_CONFIG_STATUS, bDefaultPercentWriteCache));
    if (readPart != 0 || writePart != 0)
        return composedRatio(readPart, writePart);
    return Names::ATTR_VALUE_CACHE_RATIO_50_50;
}

// The split of the sizes themselves; empty when they give none.
std::optional<Common::string> sizeRatio(const CacheSizes& sizes, bool local)
{
    if (sizes.total == 0 || sizes.read > sizes.total || (local && sizes.write > sizes.total))
        return std::nullopt;
    if (local) {
        const auto part = [&](std::uint64_t size) {
            return Common::roundToMultipleOfFive(static_cast<std::uint8_t>(WHOLE * size / sizes.total));
        };
        return composedRatio(part(sizes.read), part(sizes.write));
    }
    const auto tenths = static_cast<unsigned>(static_cast<long double>(sizes.read) * TENTHS /
                                              static_cast<long double>(sizes.total));
    return composedRatio(TENTHS * tenths, WHOLE - TENTHS * tenths);
}

Common::string currentRatio(const Core::Device& device, const ReplyFields& identify, const ReplyFields& cache,
                            const std::optional<CacheSizes>& sizes, const Common::string& fallback)
{
    if (configuredLogicalDriveCount(identify) == 0)
        return fallback;
    const unsigned readPercent = cache.byte(offsetof(CACHE_CONFIG_STATUS, bPercentReadCache));
    const unsigned writePercent = cache.byte(offsetof(CACHE_CONFIG_STATUS, bPercentWriteCache));
    if (readPercent + writePercent == WHOLE)
        return composedRatio(readPercent, writePercent);
    if (!sizes)
        return fallback;
    if (sizes->read == 0 && sizes->write == 0)
        return Names::ATTR_VALUE_CACHE_RATIO_100_0;
    const bool local = device.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_LOCAL);
    return sizeRatio(*sizes, local).value_or(fallback);
}

} // namespace

void publishCacheRatio(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& cache)
{
    const ReplyFields fields(cache);
    const std::optional<CacheSizes> sizes = CacheSizes::of(fields);
    const Common::string fallback = defaultRatio(fields, sizes);
    Publish::privateValue(device, Names::ATTR_NAME_DEFAULT_CACHE_RATIO, Common::Any(fallback));
    Publish::text(device, Names::ATTR_NAME_CACHE_RATIO, currentRatio(device, ReplyFields(identify), fields, sizes, fallback));
}

} // namespace Operations
