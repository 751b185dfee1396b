#include "core/WallClock.h"

#include <atomic>
#include <ctime>

namespace Core {

namespace {

class SystemWallClock : public WallClock {
public:
    std::int64_t secondsSinceEpoch() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

SystemWallClock systemWallClock;
std::atomic<WallClock*> installedWallClock{&systemWallClock};

}  // namespace

WallClock& currentWallClock()
{
    return *installedWallClock.load();
}

void setWallClock(WallClock* clock)
{
    installedWallClock.store(clock != nullptr ? clock : &systemWallClock);
}

}  // namespace Core
