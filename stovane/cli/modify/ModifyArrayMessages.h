#pragma once

#include "cli/output/CommandRefusals.h"

// The messages, confirmation questions and parameter names of the array layout, spare,
// presentation, host and chassis-slot settings of modify.
namespace Modify::ArrayText {

// Parameter names and keywords.
inline constexpr char DRIVES[] = "drives";
inline constexpr char DRIVE_TYPE[] = "drivetype";
inline constexpr char NEW_ARRAY[] = "newarray";
inline constexpr char CONSOLIDATE_SPACE[] = "consolidatespace";
inline constexpr char SPARES[] = "spares";
inline constexpr char SPARE_TYPE[] = "sparetype";
inline constexpr char SPARE_ACTIVATION_MODE[] = "spareactivationmode";
inline constexpr char CHASSIS_SLOT[] = "chassisslot";
inline constexpr char SSP[] = "ssp";
inline constexpr char MASK[] = "mask";
inline constexpr char UNMASK[] = "unmask";
inline constexpr char ADAPTER_ID[] = "adapterid";
inline constexpr char CONNECTION_NAME[] = "connectionname";
inline constexpr char HOST_MODE[] = "hostmode";
inline constexpr char QUERY[] = "?";
inline constexpr char NO_SPARES[] = "none";
inline constexpr char AUTO_REPLACE[] = "autoreplace";
inline constexpr char FAILURE_MODE[] = "failure";
inline constexpr char PREDICTIVE_MODE[] = "predictive";
inline constexpr char ON[] = "on";
inline constexpr char OFF[] = "off";
inline constexpr char UNKNOWN_NAME[] = "Unknown";

// Kind tests.
// Array layout.
inline constexpr char NO_PHYSICAL_DISKS[] = "Cannot create Array - no physical disks specified";

// Spares.
inline constexpr char NO_LOGICAL_DRIVES[] = "The specified device does not have any logical drives.";
inline constexpr char AVAILABLE_OPTIONS[] = "Available options are:";
inline constexpr char CURRENT_MARK[] = " (current value)";
inline constexpr char DEFAULT_MARK[] = " (default value)";

// Selective presentation and hosts.
inline constexpr char SSP_SYNTAX_ERROR[] = "Syntax error at \"ssp\"";
inline constexpr char SEE_HELP[] = "See help for command usage.";
inline constexpr char MANUAL_PATH_MODE_NEEDED[] =
    "Preferred path mode must be set to manual to use this command. See help for details.";

// What each confirmation point stands for; the refusal does not show it.
inline constexpr char RELOCATION_QUESTION[] =
    "The logical drives of the array will be relocated to remove its free-space gaps; this may take a long time.";
inline constexpr char SHARED_SPARE_QUESTION[] = "All shared dedicated spares will be removed from this array.";
inline constexpr char PREDICTIVE_QUESTION[] =
    "Arrays with drives in predictive failure state will start an immediate rebuild onto their spares.";
inline constexpr char FAILURE_QUESTION[] =
    "Spares will be removed from arrays that hold only RAID 0 logical drives.";
inline constexpr char SSP_ON_QUESTION[] = "Logical drives will be hidden from adapters that have no access to them.";
inline constexpr char ACCESS_WITHDRAWN_QUESTION[] = "Adapters will lose their access to the logical drives.";

} // namespace Modify::ArrayText
