#pragma once

#include <cstdint>

#include "common/Convertible.h"
#include "common/String.h"

namespace Common {

// A moment as seconds since the epoch, printed as local time. The seconds are 64 bits wide,
// so moments after 2038 print correctly.
class time : public Convertible {
public:
    explicit time(std::int64_t secondsSinceEpoch) : m_seconds(secondsSinceEpoch) {}

    // "YYYY:MM:DD:hh:mm:ss" in the process's time zone; the empty text when the moment
    // cannot be converted.
    string toString() const override;

private:
    std::int64_t m_seconds;
};

}  // namespace Common
