#pragma once

#include <type_traits>

#include "commands/ControllerCommand.h"
#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

// Reads a controller record with the Sense command of SenseTrait, lets the edit change the
// received copy and writes the whole copy back with the Set command of SetTrait; every byte the
// edit leaves goes back as the controller returned it. Stops at the first failure, whose
// details the result carries. An edit that answers false refuses the record: nothing is
// written and the result is left for the caller to report. A record that came back short is a
// failed read: what it left out would go back as zeros.
template <class SenseTrait, class SetTrait, class Device, class Edit>
void rewriteControllerRecord(Device& device, Core::OperationReturn& result, Edit edit)
{
    SenseControllerCommand<SenseTrait> sense;
    if (!executeWholeRead(sense, device, result)) {
        return;
    }
    CommandBuffer copy = sense.buffer();
    if constexpr (std::is_same_v<decltype(edit(copy)), bool>) {
        if (!edit(copy)) {
            return;
        }
    } else {
        edit(copy);
    }
    SetControllerCommand<SetTrait> set(static_cast<std::uint32_t>(copy.size()));
    set.buffer() = copy;
    executeCommand(set, device, result);
}

}  // namespace Operations
