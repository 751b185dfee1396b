#pragma once

// The refusals that several command handlers share: a target of the wrong kind or number, a
// parameter the command does not handle, a setting only the offline environment may change,
// a move without its destination, an array without spares.
namespace Output::CommandRefusals {

inline constexpr char NOT_A_CONTROLLER[] = "The specified target must be a controller.";
inline constexpr char NOT_A_LOGICAL_DRIVE[] = "The specified target must be a logicaldrive.";
inline constexpr char NOT_AN_ARRAY[] = "The specified target must be an array.";
inline constexpr char NOT_A_PHYSICAL_DRIVE[] = "The specified target must be a physical drive.";
inline constexpr char NOT_A_SEP[] = "The specified target must be a SEP.";
inline constexpr char NOT_AN_ARRAY_OR_LOGICAL_DRIVE[] = "The specified target must be either an array or logical drive.";
inline constexpr char ONE_CONTROLLER_ONLY[] = "Only one controller can be specified for this operation.";
inline constexpr char ONE_LOGICAL_DRIVE_ONLY[] = "Only one logical drive can be specified for this operation.";
inline constexpr char ONE_DEVICE_ONLY[] = "Must specify only one device for this operation.";
inline constexpr char INVALID_PARAMETERS[] = "Invalid parameters.";
inline constexpr char OFFLINE_ONLY[] = "This command is only valid in the offline environment";
inline constexpr char EITHER_ARRAY_OR_DRIVES[] =
    "Either an existing array must be specifed using the 'newarray=' option, or a list of unassigned physical "
    "drive must be specified using the 'drives=' option.";
inline constexpr char NO_SPARES_FOUND[] = "No spares found on ";

} // namespace Output::CommandRefusals
