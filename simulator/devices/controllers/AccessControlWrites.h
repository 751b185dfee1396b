#pragma once

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// ACCESS CONTROL OUT (0x87) to a storage system, kept in the machine file:
// - MANAGE ACL (service action 0): each access-control page names an initiator by its Fibre
//   Channel port name and grants it all logical drives or the listed ones; the initiator's
//   entry is replaced (a new one joins the list, taking the connection name the server-name
//   table kept for its port), the other entries stay. Selective presentation is then on.
// - DISABLE ACCESS CONTROLS (service action 1): selective presentation is off and the access
//   list is gone; the connection names of its initiators stay in the server-name table.
// - MAINTAIN HOST ATTRIBUTES (service action 0x19): each host's record sets the host mode (by
//   the number REPORT HOST MODES gives it) of the listed initiator of its port.
// With selective presentation on, only a parameter list that carries the storage system's
// management access code in bytes 4-11 is taken. Refused, the machine unchanged: another
// service action, a command block or parameter list too short, a page of another identifier
// kind, a logical unit that names no logical drive of the storage system, a host mode number
// the storage system does not keep, host attributes while selective presentation is off.
CommandOutcome answerAccessControlOut(MachineStore& store, const ControllerPath& path, const ScsiCommand& command);

} // namespace Simulator
