#pragma once

#include <cstdint>

// Operation codes of the SCSI commands the command layer sends (byte 0 of the CDB).
namespace ScsiOperationCode {

inline constexpr std::uint8_t TEST_UNIT_READY = 0x00;
inline constexpr std::uint8_t VORK_SCAN = 0x02;
inline constexpr std::uint8_t READ_6 = 0x08;
inline constexpr std::uint8_t WRITE_6 = 0x0A;
inline constexpr std::uint8_t INQUIRY = 0x12;
inline constexpr std::uint8_t MODE_SELECT_6 = 0x15;
inline constexpr std::uint8_t RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
inline constexpr std::uint8_t READ_CAPACITY_10 = 0x25;
inline constexpr std::uint8_t SEP_SETTINGS_READ = 0x26;
inline constexpr std::uint8_t SEP_SETTINGS_WRITE = 0x27;
inline constexpr std::uint8_t READ_10 = 0x28;
inline constexpr std::uint8_t WRITE_BUFFER = 0x3B;
inline constexpr std::uint8_t READ_BUFFER = 0x3C;
inline constexpr std::uint8_t LOG_SELECT = 0x4C;
inline constexpr std::uint8_t LOG_SENSE = 0x4D;
inline constexpr std::uint8_t MODE_SELECT_10 = 0x55;
inline constexpr std::uint8_t MODE_SENSE_10 = 0x5A;
inline constexpr std::uint8_t ATA_PASS_THROUGH_16 = 0x85;
inline constexpr std::uint8_t ACCESS_CONTROL_IN = 0x86;
inline constexpr std::uint8_t ACCESS_CONTROL_OUT = 0x87;
inline constexpr std::uint8_t READ_16 = 0x88;
inline constexpr std::uint8_t SERVICE_ACTION_IN_16 = 0x9E;
inline constexpr std::uint8_t REPORT_PHYSICAL_LUNS = 0xC3;

} // namespace ScsiOperationCode

// The SCSI status byte of a full task set; the other status values live with the sense data.
namespace ScsiStatusByte {
inline constexpr std::uint8_t TASK_SET_FULL = 0x28;
} // namespace ScsiStatusByte

// INQUIRY: the EVPD bit of CDB byte 1 and the vital-product-data pages read.
namespace InquiryPage {
inline constexpr std::uint8_t EVPD = 0x01;
inline constexpr std::uint8_t UNIT_SERIAL_NUMBER = 0x80;
inline constexpr std::uint8_t DEVICE_IDENTIFICATION = 0x83;
} // namespace InquiryPage
