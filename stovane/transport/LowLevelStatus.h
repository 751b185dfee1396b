#pragma once

#include <cstdint>

// Transport result codes of a send that the information manager could not complete.
namespace LowLevelStatus {

inline constexpr std::uint32_t NONE = 0;
// The path to the device carries no such request.
inline constexpr std::uint32_t NOT_SUPPORTED = 0x80000004;
// The device did not answer within the request's time-out.
inline constexpr std::uint32_t TIMED_OUT = 0x80000006;
inline constexpr std::uint32_t DATA_UNDERRUN = 0x8000000C;
inline constexpr std::uint32_t DATA_OVERRUN = 0x8000000D;

} // namespace LowLevelStatus
