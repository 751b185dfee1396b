#pragma once

class StorageCLI;

// The "autoconfig" command on controller targets: a controller without logical drives, with
// between one and six unassigned physical drives of one type and one size, gets one logical
// drive on a new array of all of them, made by the create handler as "create type=ld" would
// make it; a controller that falls short is refused with what stands in the way. The command
// takes no parameter: it chooses the drives and the RAID level itself, the level following
// the drive count (one drive RAID 0, two RAID 1, three to six RAID 5), and any word given
// after it is a syntax error that changes nothing. Targets other than controllers (failed
// controllers of "controller all", arrays) are passed over, and a command without any
// controller is refused. After the first failure the remaining controllers are left alone.
void autoConfigure(StorageCLI& session);

// Puts autoConfigure into the shell's service table.
void installAutoConfigureCommand();
