/*
 * Carries two cache switches between the controller's description and the flag bits of its
 * replies. The no-battery switch is optional in the description: an empty value means the firmware
 * lacks it.
 */
#include "simulator/devices/controllers/CacheSwitchReplies.h"

namespace Simulator {

namespace {

// dwYetMoreControllerFlags: the firmware has the no-battery write cache switch.
constexpr std::uint32_t NO_BATTERY_WRITE_CACHE_SUPPORTED = 1U << 27;
// bCacheConfigurationFlags.
constexpr std::uint8_t NO_BATTERY_WRITE_CACHE = 0x02;
constexpr std::uint8_t WAIT_FOR_CACHE_ROOM = 0x04;

} // namespace

void describeCacheSwitchSupport(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller)
{
    // Tests that the switch has a value, not that it is on, so a switch that is present but off
    // still reports support.
    if (controller.cache.noBatteryWriteCache)
        reply.dwYetMoreControllerFlags |= NO_BATTERY_WRITE_CACHE_SUPPORTED;
}

void describeCacheSwitches(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller)
{
    if (controller.cache.noBatteryWriteCache.value_or(false))
        reply.bCacheConfigurationFlags |= NO_BATTERY_WRITE_CACHE;
}

void takeCacheSwitches(ControllerDescription& controller, const CACHE_CONFIG_STATUS& record)
{
    // A written record can turn the switch on or off but cannot give it to firmware without one.
    if (controller.cache.noBatteryWriteCache)
        controller.cache.noBatteryWriteCache = (record.bCacheConfigurationFlags & NO_BATTERY_WRITE_CACHE) != 0;
    if (controller.tuning.present)
        controller.tuning.waitForCacheRoom = (record.bCacheConfigurationFlags & WAIT_FOR_CACHE_ROOM) != 0;
}

} // namespace Simulator
