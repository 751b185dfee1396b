#pragma once

// The messages of the boot, redundancy and chassis-name settings of modify.
namespace ModifyBootMessages {

inline constexpr int ERROR_CODE = 1;
inline constexpr const char INVALID_PARAMETERS[] = "Invalid parameters.";
inline constexpr const char NOT_A_CONTROLLER[] = "The specified target must be a controller.";
inline constexpr const char NOT_A_LOGICAL_DRIVE[] = "The specified target must be a logicaldrive.";
inline constexpr const char ONE_CONTROLLER_ONLY[] = "Only one controller can be specified for this operation.";
inline constexpr const char ONE_LOGICAL_DRIVE_ONLY[] = "Only one logical drive can be specified for this operation.";
inline constexpr const char CANNOT_BE_BOOT_CONTROLLER[] = " cannot be set as the boot controller.";
inline constexpr const char CANNOT_BE_BOOT_VOLUME[] = " cannot be set as the boot volume.";

} // namespace ModifyBootMessages
