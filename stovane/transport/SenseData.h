#pragma once

#include <cstddef>
#include <cstdint>

// Fixed-format sense data as the controller and the devices return it. Every command send
// offers a sense buffer of SENSE_BUFFER_SIZE bytes.
namespace SenseData {

inline constexpr std::uint32_t SENSE_BUFFER_SIZE = 32;

inline constexpr std::size_t SENSE_KEY_OFFSET = 2;
inline constexpr std::uint8_t SENSE_KEY_MASK = 0x0F;
inline constexpr std::size_t ASC_OFFSET = 12;
inline constexpr std::size_t ASCQ_OFFSET = 13;

inline constexpr std::uint8_t SCSI_STATUS_GOOD = 0x00;
inline constexpr std::uint8_t SCSI_STATUS_CHECK_CONDITION = 0x02;

inline constexpr std::uint8_t SENSE_KEY_NOT_READY = 0x2;
inline constexpr std::uint8_t SENSE_KEY_ILLEGAL_REQUEST = 0x5;
inline constexpr std::uint8_t SENSE_KEY_UNIT_ATTENTION = 0x6;

inline std::uint8_t senseKey(const std::uint8_t* sense) { return sense[SENSE_KEY_OFFSET] & SENSE_KEY_MASK; }
inline std::uint8_t asc(const std::uint8_t* sense) { return sense[ASC_OFFSET]; }
inline std::uint8_t ascq(const std::uint8_t* sense) { return sense[ASCQ_OFFSET]; }

} // namespace SenseData
