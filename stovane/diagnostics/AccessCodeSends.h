#pragma once

#include "commands/AccessCode.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// Sends a management command of an external storage system with the configured access code
// and, when that send fails, once more with the empty code; true when one of them succeeded.
// The command's status then describes its last send.
template <class Command>
bool executeWithAccessCode(Command& command, SCSIDevice& device)
{
    command.setAccessCode(AccessCode::managementCode());
    if (command.execute(&device))
        return true;
    command.setAccessCode(Common::string());
    return command.execute(&device);
}

} // namespace Diagnostics
