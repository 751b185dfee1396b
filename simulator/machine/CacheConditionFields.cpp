#include "simulator/machine/CacheConditionFields.h"

namespace Simulator {

namespace {

constexpr unsigned LARGEST_DISABLE_CODE = 31;

} // namespace

void readCacheCondition(JsonFields& cache, CacheDescription& description)
{
    cache.object("disabled", false, [&](JsonFields& disabled) {
        unsigned code = 0;
        if (disabled.number("code", code, true, LARGEST_DISABLE_CODE))
            description.disableCode = code;
        disabled.flag("permanently", description.permanentlyDisabled);
    });
    cache.flag("flashDetached", description.flashDetached);
    bool noBatteryWriteCache = false;
    if (cache.flag("noBatteryWriteCache", noBatteryWriteCache))
        description.noBatteryWriteCache = noBatteryWriteCache;
    if ((description.disableCode || description.flashDetached) && description.sizeMiB == 0)
        cache.problem().report(cache.path(), "a cache smaller than 1 MiB has no condition to report");
}

void writeCacheCondition(nlohmann::ordered_json& cache, const CacheDescription& description)
{
    if (description.disableCode)
        cache["disabled"] = {{"code", *description.disableCode}, {"permanently", description.permanentlyDisabled}};
    if (description.flashDetached)
        cache["flashDetached"] = true;
    if (description.noBatteryWriteCache)
        cache["noBatteryWriteCache"] = *description.noBatteryWriteCache;
}

} // namespace Simulator
