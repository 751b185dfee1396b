#pragma once

class StorageUTILS;

// "create type=ldcache" on its target: a controller with the drives of a new caching array,
// or the controller's caching array, and datald, the data logical drive the new caching
// logical drive serves. Checks the parameters and the target, makes or adopts the caching
// array, then creates the caching logical drive. False when an error, a refusal or an
// answer to "?" stopped it, after which the create command rescans the device tree.
bool createCachingLogicalDrive(StorageUTILS& utils);

// Puts createCachingLogicalDrive into the shell's service table.
void installCachingVolumeCommand();
