#pragma once

// Registers the command-cache module: its four operations per device type, and the
// re-enumeration hook that empties a controller's cache before its subtree is rediscovered.
// Nothing is enabled. Called once, by the one-time start-up of the device library.
void registerCacheModOperations();
