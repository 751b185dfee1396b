#pragma once

// The parameter names, keywords, messages and confirmation questions of the add, remove and
// array drive commands; a question is kept whole on one line, as the system words it.
namespace Arrays::Text {

// Parameter names and keywords.
inline constexpr char DRIVES[] = "drives";
inline constexpr char DRIVE_TYPE[] = "drivetype";
inline constexpr char SPARES[] = "spares";
inline constexpr char SPARE_TYPE[] = "sparetype";
inline constexpr char SPARE_ACTIVATION_MODE[] = "spareactivationmode";
inline constexpr char MODIFY_PARITY_GROUPS[] = "modifyparitygroups";
inline constexpr char DEFAULT[] = "default";
inline constexpr char YES[] = "yes";
inline constexpr char NO[] = "no";
inline constexpr char QUERY[] = "?";
inline constexpr char ALL[] = "all";
inline constexpr char NONE[] = "none";
inline constexpr char DEDICATED[] = "dedicated";
inline constexpr char AUTO_REPLACE[] = "autoreplace";
inline constexpr char FAILURE_MODE[] = "failure";
inline constexpr char PREDICTIVE_MODE[] = "predictive";
// What a physical drive's display name starts with; its location follows after one blank.
inline constexpr char PHYSICAL_DRIVE_WORD[] = "physicaldrive";

// Target tests.
inline constexpr char ONE_ARRAY_ONLY[] = "You cannot add drives to more than one logicaldrive or array.";

// remove.
inline constexpr char REMOVE_USAGE[] = "Expecting \"<target> remove drives=#:#,#:#,... [modifyparitygroups=yes|no]\"\n"
                                       "          \"<target> remove spares=#:#,#:#,...|all\"";
inline constexpr char NOT_A_SPARE[] = "This array does not contain spare ";
inline constexpr char FAILED_SPARES_QUESTION[] = "One or more spare drives are failed. If you continue, the failed spares will be automatically removed from the array. Continue? (y/n) ";
inline constexpr char DRIVES_NOT_REMOVED[] =
    "One or more drives you explicitly indicated or which may have fallen within a specified range could not be "
    "removed because they were either invalid, did not exist within that range or the range contained drives which "
    "did not exist. Use the \"show config\" command to make sure the desired drives were removed. The "
    "\"modifyparitygroups=yes\" option may need to be added to the command for this operation to succeed.";
inline constexpr char SMALL_SPARE_QUESTION[] = "One or more spare drives currently assigned to this array are too small to support the new configuration. All spares will be removed. Continue(y/n)?";
inline constexpr char INCREMENT_RULE[] = "To shrink this array the number of physical drives added must be a multiple of ";
inline constexpr char MAXIMUM_RULE[] = "To shrink this array please select at most ";
inline constexpr char MINIMUM_RULE[] = "To shrink this array please select at least ";
inline constexpr char DRIVE_COUNT_END[] = " drive(s).";
inline constexpr char FULL_STOP[] = ".";

// modify drives= and drivetype=.
inline constexpr char INVALID_DRIVE_TYPE[] = "Invalid drive type specified.";
inline constexpr char AVAILABLE_OPTIONS[] = "Available options are:";
inline constexpr char OPTION_INDENT[] = "   ";
inline constexpr char CURRENT_MARK[] = " (current value)";
inline constexpr char NO_OPTIONS[] = "There are no options currently available.";
inline constexpr char NO_DRIVE_LIST[] = "No drive list (drives=xxx) was supplied with the command.";
inline constexpr char KEEP_SPARES_QUESTION[] =
    "The \"spares=\" keyword may be used to designate drives you wish to be added or preserved as spares, otherwise spare drives originally added to this array will be removed."
    "\n\nContinue? (y/n) ";
inline constexpr char SAME_SIZE_QUESTION[] = "To avoid wasting drive capacity, select physical drives that are the same size for the new array. Continue (y/n)?";
inline constexpr char DRIVE_COUNT_PREFIX[] = "Invalid number of drives specified. There must be ";
inline constexpr char DRIVE_COUNT_SUFFIX[] = " drives specified.";
inline constexpr char INVALID_DRIVES[] = "Invalid drive(s) specified: ";
inline constexpr char INVALID_DRIVE[] = "Invalid drive specified: ";
inline constexpr char NO_CHANGES[] = "No changes to the current array configuration have been made.";

// add.
inline constexpr char NO_SPARE_LIST[] = "No spare list (spares=xxx) was supplied with the command.";
inline constexpr char PREDICTIVE_QUESTION[] =
    "Arrays with drives in predictive failure state will start an immediate rebuild onto their spares.";
inline constexpr char FAILURE_QUESTION[] = "Spares will be removed from arrays that hold only RAID 0 logical drives.";

} // namespace Arrays::Text
