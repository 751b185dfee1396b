#pragma once

class StorageUTILS;

// The handler of "create type=logicaldrive": takes the logical-drive parameters out of the
// parameter list, refuses leftovers, a target that is neither a controller nor an array, a
// size of a wrong form and drive parameters on an array target, requires "forced" where the
// creation may destroy data, waste capacity or keep the drive from the operating system for
// a while, and then applies one CCreateOp to the first target entry. The controller's
// subtree is re-enumerated afterwards so that the next command sees the change.
void createLogicalDrive(StorageUTILS& utils);

// Puts createLogicalDrive into the shell's service table as the create parameter handler.
void installCreateCommand();
