#pragma once

class StorageCLI;

// The "autoconfig" command on controller targets: each controller (or its storage system)
// puts its unassigned physical drives into new arrays and fills the unused space of its
// arrays with logical drives, by its own automatic configuration. "raid=" chooses the RAID
// level among those the controller offers ("?" lists them and changes nothing); "forced" is
// required, since every unassigned drive is taken. Targets other than controllers (failed
// controllers of "controller all", arrays) are passed over, and a command without any
// controller is refused. After the first failure the remaining controllers are left alone.
// Each controller's subtree is re-enumerated after its configuration.
void autoConfigure(StorageCLI& session);

// Puts autoConfigure into the shell's service table.
void installAutoConfigureCommand();
