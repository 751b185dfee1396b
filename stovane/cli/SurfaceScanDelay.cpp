#include "cli/SurfaceScanDelay.h"

#include "common/NumberParsing.h"

namespace SurfaceScanDelay {

Reading read(const std::string& delay, std::uint32_t& seconds)
{
    seconds = Common::toNumber<std::uint32_t>(Common::string(delay.c_str()));
    if (delay == "?") {
        return Reading::QUERY;
    }
    if (delay != "0" && seconds == 0) {
        return Reading::NOT_NUMBER;
    }
    return seconds > MAXIMUM ? Reading::TOO_LONG : Reading::SECONDS;
}

} // namespace SurfaceScanDelay
