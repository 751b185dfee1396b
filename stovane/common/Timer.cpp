/*
 * Measures processor time as the difference of two clock readings in microseconds: start stores
 * the first, elapsedSeconds takes the second and scales to seconds.
 */
#include "common/Timer.h"

#include "common/SynchronizationClock.h"

namespace Common {

namespace {

std::int64_t processorNow()
{
    return Synchronization::currentClock().processorMicroseconds();
}

} // namespace

Timer::Timer()
{
    start();
}

void Timer::start()
{
    m_startMicroseconds = processorNow();
}

double Timer::elapsedSeconds() const
{
    return static_cast<double>(processorNow() - m_startMicroseconds) /
           static_cast<double>(Synchronization::MICROSECONDS_PER_SECOND);
}

} // namespace Common
