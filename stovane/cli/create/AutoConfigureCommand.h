#pragma once

class StorageCLI;

// The "autoconfig" command on controller targets: a controller (or its storage system)
// without logical drives, with between one and six unassigned physical drives of one type,
// puts them into new arrays and fills those with logical drives, by its own automatic
// configuration; a controller that falls short is refused with what stands in the way.
// "raid=" chooses the RAID level among those the controller offers ("?" lists them and
// changes nothing); without it each array takes the level the controller chooses. Nothing is
// asked for consent: nothing on the controller is overwritten. Targets other than controllers
// (failed controllers of "controller all", arrays) are passed over, and a command without any
// controller is refused. After the first failure the remaining controllers are left alone.
// Each controller's subtree is re-enumerated after its configuration.
void autoConfigure(StorageCLI& session);

// Puts autoConfigure into the shell's service table.
void installAutoConfigureCommand();
