#include "commands/UnitReadyPolling.h"

#include "commands/ScsiBasicCommands.h"
#include "common/SynchronizationClock.h"

bool pollUntilReady(SCSIDevice* device, std::uint32_t maxPolls, std::uint32_t pauseMilliseconds)
{
    TestUnitReady poll;
    for (std::uint32_t sent = 1; sent <= maxPolls; ++sent) {
        if (poll.execute(device))
            return true;
        if (sent < maxPolls)
            Common::Synchronization::sleep(pauseMilliseconds);
    }
    return false;
}
