#pragma once

class StorageCLI;

// The "delete" command on its resolved target: a logical drive, an array, or a controller
// whose configuration is cleared. Without the "forced" flag nothing is deleted and the
// command is refused; a target named with "all" is refused as well. After the deletions the
// subtree of each controller involved is re-enumerated, so that the next command sees the
// change.
void deleteDevices(StorageCLI& session);

// Puts deleteDevices into the shell's service table.
void installDeleteCommand();
