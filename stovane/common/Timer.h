#pragma once

#include <cstdint>

namespace Common {

// A stopwatch of the processor time the whole process uses (not wall-clock time), for the
// profiling log.
class Timer {
public:
    Timer();

    // Measures from now on.
    void start();
    // Processor seconds since construction or the last start.
    double elapsedSeconds() const;

private:
    std::int64_t m_startMicroseconds = 0;
};

} // namespace Common
