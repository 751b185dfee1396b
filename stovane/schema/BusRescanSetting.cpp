#include "schema/BusRescanSetting.h"

#include <atomic>

namespace Operations {

namespace {

std::atomic<bool>& rescanAfterConfiguration()
{
    static std::atomic<bool> enabled{true};
    return enabled;
}

}  // namespace

bool BusRescanSetting::isRescanAfterConfigurationEnabled()
{
    return rescanAfterConfiguration().load();
}

void BusRescanSetting::setRescanAfterConfigurationEnabled(bool enabled)
{
    rescanAfterConfiguration().store(enabled);
}

}  // namespace Operations
