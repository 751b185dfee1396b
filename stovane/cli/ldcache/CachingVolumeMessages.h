#pragma once

#include <cstdint>

// The messages of the caching volume command that more than one of its steps reports, and
// the code every one of its errors carries.
namespace CachingVolumeMessages {

inline constexpr std::int32_t ERROR_CODE = 1;
inline constexpr const char CACHE_ARRAY_EXISTS[] =
    "A Cache Array already exists. A new Cache LUN may be created on the existing Cache Array.";
inline constexpr const char INVALID_DRIVES_GIVEN[] = "Invalid drive(s) specifed.";
inline constexpr const char NO_DRIVES_GIVEN[] = "Invalid drive(s) specified";
inline constexpr const char INVALID_PARAMETERS[] = "Invalid parameters. ";

} // namespace CachingVolumeMessages
