#pragma once

class SCSIDevice;

// The controller scan command that a SCSI device sends after asking the information manager
// to register its logical drive anew. The command itself belongs to the command layer above
// this one, which installs it at start-up; until then the scan fails.
using ControllerScan = bool (*)(SCSIDevice& device);

// Sends the installed scan command to the device and answers whether it succeeded.
bool runControllerScan(SCSIDevice& device);

// Installs the scan command; null restores the failing default.
void setControllerScan(ControllerScan scan);
