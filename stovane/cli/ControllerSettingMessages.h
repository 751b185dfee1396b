#pragma once

// The refusals that several controller settings of modify and setcache share.
namespace ControllerSettingMessages {

inline constexpr char NOT_A_CONTROLLER[] = "The specified target must be a controller.";
inline constexpr char INVALID_PARAMETERS[] = "Invalid parameters.";
inline constexpr char OFFLINE_ONLY[] = "This command is only valid in the offline environment";

} // namespace ControllerSettingMessages
