#include "libtrsimgr/LINUXOS/TimeServiceImpl.h"

#include <ctime>

namespace OperatingSystem {

namespace {

constexpr std::uint64_t microsecondsPerSecond = 1000000;

bool pause(int seconds, WakeSignal* wake)
{
    if (seconds < 1)
        return false;
    clock().wait(static_cast<std::uint64_t>(seconds) * microsecondsPerSecond, wake);
    return true;
}

} // namespace

ReveVad::REVEVAD_TIME TimeServiceImpl::time() const
{
    const std::time_t now = static_cast<std::time_t>(clock().now());
    std::tm local{};
    localtime_r(&now, &local);
    ReveVad::REVEVAD_TIME stamp{};
    stamp.yearsSince1900 = static_cast<std::uint16_t>(local.tm_year);
    stamp.month = static_cast<std::uint16_t>(local.tm_mon);
    stamp.day = static_cast<std::uint16_t>(local.tm_mday);
    stamp.hour = static_cast<std::uint16_t>(local.tm_hour);
    stamp.minute = static_cast<std::uint16_t>(local.tm_min);
    stamp.second = static_cast<std::uint16_t>(local.tm_sec);
    stamp.secondsSinceEpoch = static_cast<std::int32_t>(now);
    return stamp;
}

std::int32_t TimeServiceImpl::secElapsed(const ReveVad::REVEVAD_TIME& stamp) const
{
    return static_cast<std::int32_t>(clock().now() - stamp.secondsSinceEpoch);
}

bool TimeServiceImpl::sleep(int seconds) const
{
    return pause(seconds, nullptr);
}

bool TimeServiceImpl::sleep(int seconds, WakeSignal& wake) const
{
    return pause(seconds, &wake);
}

} // namespace OperatingSystem
