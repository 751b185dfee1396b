#include "cli/options/SurfaceScanDelay.h"

#include "common/NumberParsing.h"

namespace Options::SurfaceScanDelay {

Reading read(const std::string& delay, std::uint32_t& seconds)
{
    // Read wide, so that a large number stays too long instead of wrapping round to a short one.
    const std::uint64_t number = Common::toNumber<std::uint64_t>(Common::string(delay.c_str()));
    seconds = static_cast<std::uint32_t>(number);
    if (delay == "?") {
        return Reading::QUERY;
    }
    if (delay != "0" && number == 0) {
        return Reading::NOT_NUMBER;
    }
    return number > MAXIMUM ? Reading::TOO_LONG : Reading::SECONDS;
}

} // namespace Options::SurfaceScanDelay
