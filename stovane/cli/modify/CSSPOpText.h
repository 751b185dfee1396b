#pragma once

#include <string>

#include "cli/modify/ModifyArrayMessages.h"
#include "cli/output/CommandRefusals.h"

// The keywords, messages and list syntax of the selective storage presentation settings.
namespace SSPText {

inline constexpr char ALL[] = "all";
inline constexpr char NONE[] = "none";
inline constexpr char QUERY[] = "?";
inline constexpr char LIST_SEPARATOR = ',';
inline constexpr char WARNING_PREFIX[] = "Warning: ";

// The kind tests are those of the modify settings.
using Output::CommandRefusals::NOT_A_CONTROLLER;
using Output::CommandRefusals::NOT_A_LOGICAL_DRIVE;

inline constexpr char INCORRECT_DEVICE[] = "An incorrect device was specified for this operation. See help for usage.";
inline constexpr char SSP_MUST_BE_ENABLED[] = "SSP must be enabled in order to perform this operation.";
inline constexpr char ADAPTER_NOT_FOUND_PREFIX[] = "The adapterid ";
inline constexpr char ADAPTER_NOT_FOUND_SUFFIX[] = " was not found. SSP operation was not performed.";
inline constexpr char NAME_ADAPTER_NOT_FOUND[] =
    "The adapter id was not found. Therefore the connection name was not changed.";
inline constexpr char BAD_NAME_CHARACTER_PREFIX[] = "Syntax error at '";
inline constexpr char BAD_NAME_CHARACTER_SUFFIX[] = "' is not a valid connectionname character.";
inline constexpr char NAME_NEEDED_BY_HOST_MODE[] =
    "The connectionname cannot be removed when the hostmode has a non-default value. To restore the default "
    "hostmode type: <controller> modify ai=<adapterid> hostmode=\"Default\".";
inline constexpr char DEFAULT_HOST_MODE[] = "Default";
inline constexpr char SPECIFIER_NOT_FOUND_PREFIX[] = "Specifier ";
inline constexpr char SPECIFIER_NOT_FOUND_SUFFIX[] = " was not found. Could not change hostmode.";
inline constexpr char HOST_MODE_ADAPTER_NOT_FOUND[] = "The adapter id was not found. Could not change hostmode.";
inline constexpr char NO_HOST_MODE_CAPABILITY[] = "This controller does not have host mode modification capability.";
inline constexpr char NAME_AS_KEYWORD[] =
    " has been detected as an existing connection name. The adapter id(s) that map to this connection name will be "
    "targeted. If you would like to use the specified value in a keyword context, please rename all connection "
    "names with the same name as the keyword to a value not used by SSP operations.";
inline constexpr char ACTIVE_ACTIVE_NOTE[] =
    "Note: In an active-active configuration, access for all Local-Online adapter IDs should be set identically to "
    "allow the Operating System to access all Logical Drives correctly.";
// The punctuation a connection name may hold besides letters, digits and the blank.
inline constexpr char NAME_PUNCTUATION[] = "!@#*_()+\\:./,-";

} // namespace SSPText
