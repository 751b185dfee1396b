#pragma once

#include <cstdint>

#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"

// The controller commands around a change of a logical drive's configuration: pausing and
// resuming the controller's background activity (surface scans, rebuilds, transformations),
// and changing one logical drive's configuration record in place.

// Pauses background activity until the matching resume; the pause carries 1 in its address
// word, which the controller takes unchanged.
class PauseBackgroundActivity : public NoTransferControllerCommand<PauseBackgroundActivityTrait> {
public:
    static constexpr std::uint32_t PAUSE_ADDRESS_WORD = 1;

    PauseBackgroundActivity() { setAddressWord(PAUSE_ADDRESS_WORD); }
};

class ResumeBackgroundActivity : public NoTransferControllerCommand<ResumeBackgroundActivityTrait> {};

// Sends one configuration record, in controller byte order, for the logical drive named by
// setLogicalDriveNumber; the controller carries out the difference in the background.
using ChangeLogicalDriveConfiguration = SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait>;
