/*
 * Moves a cache's condition between the JSON object and CacheDescription, one function for each
 * direction. The reader tests the condition against sizeMiB, so the size has to be in the
 * description before it runs.
 */
#include "simulator/machine/CacheConditionFields.h"
#include "simulator/machine/JsonTextWriter.h"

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
    // Goes through a local because the field is optional: a given false stays distinct from no
    // value, and the writer puts that false back.
    bool noBatteryWriteCache = false;
    if (cache.flag("noBatteryWriteCache", noBatteryWriteCache))
        description.noBatteryWriteCache = noBatteryWriteCache;
    if ((description.disableCode || description.flashDetached) && description.sizeMiB == 0)
        cache.problem().report(cache.path(), "a cache smaller than 1 MiB has no condition to report");
}

void writeCacheCondition(JsonTextWriter& out, const CacheDescription& description)
{
    if (description.disableCode) {
        out.openObject("disabled");
        out.member("code", *description.disableCode);
        out.member("permanently", description.permanentlyDisabled);
        out.closeObject();
    }
    if (description.flashDetached)
        out.member("flashDetached", true);
    // Tests whether a value is held, not whether it is true.
    if (description.noBatteryWriteCache)
        out.member("noBatteryWriteCache", *description.noBatteryWriteCache);
}

} // namespace Simulator
