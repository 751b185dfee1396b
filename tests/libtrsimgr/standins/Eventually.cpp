/*
 * Polls a condition up to 4000 times, 5 ms apart, then evaluates it once more for the result.
 */
#include "standins/Eventually.h"

#include <chrono>
#include <thread>

namespace TrsimgrTest {

bool eventually(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 4000 && !condition(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

} // namespace TrsimgrTest
