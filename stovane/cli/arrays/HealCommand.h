#pragma once

class StorageCLI;

// The "heal" command on an array target: its failed data drives are replaced by the drives
// of "drives=" (by default the drives the array offers first), through the array's heal
// operation. Words the command does not take are refused, and without the "forced" flag
// nothing runs. Afterwards the array's controller is re-enumerated, so that the next command
// sees the new drives.
void healArray(StorageCLI& session);

// Puts healArray into the shell's service table.
void installHealCommand();
