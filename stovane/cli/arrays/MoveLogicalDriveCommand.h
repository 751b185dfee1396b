#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"

class StorageCLI;

// Moves the target logical drive onto the existing array named by newArray (its label, in
// any case; "?" lists the arrays that can take it) or onto a new array of the unassigned
// drives named by drives (all of one interface, as many as its array has data drives; a
// drive type, when given, must be theirs, "?" lists the offered ones). Refuses a target other
// than a logical drive, both or neither of the two, and without forced the move itself; then
// runs the move and re-enumerates the controller.
void moveLogicalDrive(StorageCLI& session, const Common::shared_ptr<Core::Device>& target, const std::string& newArray,
                      const std::string& drives, const std::string& driveType, bool forced);

// Puts moveLogicalDrive into the shell's service table.
void installMoveLogicalDriveCommand();
