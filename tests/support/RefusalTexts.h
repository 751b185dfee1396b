#pragma once

#include <string>

// Refusals of the shell that several tests expect, written out as the user sees them: an
// empty line, the message after "Error: " with its lines indented below it, and an empty line.
namespace TestSupport {

// An operation the device does not offer.
inline const std::string UNSUPPORTED =
    "\n"
    "Error: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n"
    "\n";

// A command that the device did not carry out.
inline const std::string INCOMPLETE =
    "\n"
    "Error: This command did not complete properly. Please check your configuration \n"
    "       for possible hardware or configuration problems. Use the \"show\" command \n"
    "       on devices to show additional details about the configuration.\n"
    "\n";

// A refusal that rests on a read that gave nothing: the read's line under the message.
inline std::string overUnreadRead(const std::string& refusal, const std::string& line)
{
    return refusal.substr(0, refusal.size() - 1) + "   " + line + "\n\n";
}

// A command refused because a read it rests on gave nothing.
inline std::string incompleteOverUnreadRead(const std::string& line)
{
    return overUnreadRead(INCOMPLETE, line);
}

// A controller that the library lists but the discovery could not identify.
inline const std::string CONTROLLER_UNIDENTIFIED =
    "\n"
    "Error: An error occurred when communicating to a controller that could not be\n"
    "       identified. Check hardware and connections.\n"
    "\n";

// A command that needs the forced flag.
inline const std::string FORCED_REFUSAL =
    "\n"
    "Error: The command was not executed. Under this environment you must use the\n"
    "       \"forced\" flag to complete the operation.\n"
    "\n";

// The usage of the remove command, printed for a remove it cannot read.
inline const std::string REMOVE_USAGE = "\n"
                                        "Error: Expecting \"<target> remove drives=#:#,#:#,...\n"
                                        "       [modifyparitygroups=yes|no]\"\n"
                                        "          \"<target> remove\n"
                                        "       spares=#:#,#:#,...|all\"\n"
                                        "\n";

// Drives named for removal that the array could not give up.
inline const std::string NOT_REMOVED =
    "\n"
    "Error: One or more drives you explicitly indicated or which may have fallen\n"
    "       within a specified range could not be removed because they were either\n"
    "       invalid, did not exist within that range or the range contained drives\n"
    "       which did not exist. Use the \"show config\" command to make sure the\n"
    "       desired drives were removed. The \"modifyparitygroups=yes\" option may\n"
    "       need to be added to the command for this operation to succeed.\n"
    "\n";

// A move that names neither the array nor the drives to go to.
inline const std::string NO_DESTINATION =
    "\n"
    "Error: Either an existing array must be specifed using the 'newarray=' option, \n"
    "       or a list of unassigned physical drive must be specified using the\n"
    "       'drives=' option.\n"
    "\n";

// A drive identification duration out of its range.
inline const std::string BAD_DURATION = "\n"
                                        "Error: Invalid parameters.\n"
                                        "       Available options are:\n"
                                        "          1 - 86400 seconds\n"
                                        "       \n"
                                        "\n";

} // namespace TestSupport
