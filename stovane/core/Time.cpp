/*
 * Turns a number of seconds into local calendar text, using the reentrant localtime_r so that
 * threads do not share a result buffer.
 */
#include "core/Time.h"

#include <cstdio>
#include <ctime>

namespace Common {

string time::toString() const
{
    const std::time_t moment = static_cast<std::time_t>(m_seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return string();
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as "2024:01".
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d:%02d:%02d:%02d:%02d:%02d", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return length > 0 ? string(text) : string();
}

}  // namespace Common
