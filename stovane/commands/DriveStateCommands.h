#pragma once

#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"

// The controller commands that put a drive or a logical drive into another state outright.

// Fails the physical drive its FAIL_PHYSICAL_DRIVE_OPERATION payload names; the command's own
// address is 0.
using FailPhysicalDrive = SetControllerCommand<FailPhysicalDriveTrait>;

// Brings a logical drive the controller disabled (after a failed transformation, or as the
// last step of rewriting its configuration) back into service.
using BypassVolumeState = NoTransferLogicalDriveCommand<BypassVolumeStateTrait>;

// Accepts the exchanged media of a logical drive that waits for it.
using AcceptMediaExchange = NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait>;
