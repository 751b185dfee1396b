#pragma once

class StorageCLI;

// The "autoconfig" command on controller targets: each controller (or its storage system)
// puts its unassigned physical drives into new arrays and fills the unused space of its
// arrays with logical drives, by its own automatic configuration. "raid=" chooses the RAID
// level among those the controller offers ("?" lists them and changes nothing); "forced" is
// required, since every unassigned drive is taken. Without a target the command is refused.
// Each controller's subtree is re-enumerated afterwards.
void autoConfigure(StorageCLI& session);

// Puts autoConfigure into the shell's service table.
void installAutoConfigureCommand();
