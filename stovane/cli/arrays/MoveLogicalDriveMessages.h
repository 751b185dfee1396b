#pragma once

// The messages and confirmation question of the logical-drive move.
namespace MoveLogicalDriveText {

inline constexpr char NOT_ENOUGH_SPACE[] = "There is not enough free space on the destination array";
inline constexpr char ARRAY_STATUS_NOT_OK[] = "The array status is NOT okay. Cannot perform operation";
inline constexpr char LOGICAL_DRIVES_NOT_OK[] = "One or more logical drives on the array is not okay. Cannot perform operation";
inline constexpr char INVALID_DRIVE_TYPE[] = "Invalid drive type specified.";
inline constexpr char INVALID_DRIVE[] = "Invalid drive specified: ";
inline constexpr char NO_SUCH_ARRAY[] = "The specified array does not exist: ";
inline constexpr char SAME_ARRAY[] = "The logical drive is already on the specified array.";
inline constexpr char DRIVE_COUNT_PREFIX[] = "The new array must have exactly ";
inline constexpr char DRIVE_COUNT_SUFFIX[] = " physical drives.";
inline constexpr char AVAILABLE_OPTIONS[] = "Available options are:";
inline constexpr char OPTION_INDENT[] = "   ";
inline constexpr char QUERY[] = "?";

// What the confirmation point stands for; the refusal does not show it.
inline constexpr char MOVE_QUESTION[] =
    "The logical drive will be moved to another array; this may take a long time.";

} // namespace MoveLogicalDriveText
