#pragma once

#include <cstdint>

// The transport's command status of a controller or SCSI command.
namespace CommandStatus {

inline constexpr std::uint16_t GOOD = 0;
inline constexpr std::uint16_t DATA_UNDERRUN = 2;
inline constexpr std::uint16_t DATA_OVERRUN = 3;
inline constexpr std::uint16_t INVALID = 4;

} // namespace CommandStatus
