#pragma once

#include "cli/output/CommandRefusals.h"

// The messages of the boot, redundancy and chassis-name settings of modify.
namespace ModifyBootMessages {

inline constexpr int ERROR_CODE = 1;
inline constexpr const char CANNOT_BE_BOOT_CONTROLLER[] = " cannot be set as the boot controller.";
inline constexpr const char CANNOT_BE_BOOT_VOLUME[] = " cannot be set as the boot volume.";

} // namespace ModifyBootMessages
