#pragma once

#include <functional>

#include <unistd.h>

namespace E2E {

// Waits, a minute at most, until `condition` holds; whether it came to hold. For what a
// program under test does in its own time: a file it writes, a point it reaches.
inline bool eventually(const std::function<bool()>& condition)
{
    for (int round = 0; round < 6000; ++round) {
        if (condition())
            return true;
        usleep(10000);
    }
    return condition();
}

} // namespace E2E
