#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/arrays/ArrayCommandSupport.h"

class StorageCLI;

// The handlers of the add and remove commands and of the array drive change of modify.
// Each reports through CError and prints nothing on success; callers learn the outcome from
// the error code.
namespace Arrays {

// remove spares=... (from every target's array) or, when the command's second word holds
// "drives", remove drives=... (RemoveCommand.cpp).
void remove(StorageCLI& session, bool allSpares, bool forced);
// Shrinks the first target's array by the drives of drives= (RemoveDrives.cpp).
void removeDrives(StorageCLI& session, bool forced);

// The drive-count rules that the shrink publishes for the chosen kind of shrink; reports the
// first one the count breaks. Whether a spare of the array would be smaller than the
// smallest data drive left after the accepted entries are removed (ShrinkRules.cpp).
bool checkShrinkDriveCount(const CapabilityPtr& driveCapability, std::uint16_t acceptedCount);
bool hasTooSmallSpare(const DevicePtr& array, const DevicePtr& searchRoot,
                      const std::vector<std::string>& acceptedEntries);

// modify drives=/drivetype= on an array: shrink, expand, move or replace, and the "?"
// listings (ArrayDriveModification.cpp and the files beside it).
void modifyArrayDrives(StorageCLI& session, bool replaceMode, bool forced);
// The drive types and drive unique ids that the replace operation offers for the key (a
// drivetype keyword, or "ATTR_NAME_DEFAULT_VALUE" for every type), appended to the options,
// and the number of drives a replacement needs (all bits set when none is published).
bool getReplaceArrayOptions(const DevicePtr& array, const std::string& driveTypeKey,
                            std::vector<std::string>& options, std::uint32_t& count);

// add drives=... and add spares=... (AddCommand.cpp, AddSpares.cpp).
void add(StorageCLI& session);
void addSpares(StorageCLI& session, bool fromModify, bool forced);

} // namespace Arrays

// Fills the shell's add, remove, spare and array drive hooks.
void installArrayCommands();
