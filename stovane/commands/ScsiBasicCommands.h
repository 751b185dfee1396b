#pragma once

#include "commands/ScsiCommand.h"

// The array controller's scan command, sent by the device-access layer after a rescan
// request. It uses the second-pair direction code for a command without data.
class VORKScan : public ScsiCommand {
protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;
};

// TEST UNIT READY.
class TestUnitReady : public ScsiCommand {
protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;
};
