#pragma once

#include <cstdint>
#include <optional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The enclosure pass-through of a storage system (driver "fibre"): a 16-byte command block
// of operation code 0xC5 whose byte 1 names the enclosure (its place in `enclosures`, in the
// high four bits) and whose bytes from 3 on hold the command for the enclosure's processor.
// The processor answers two memory regions through READ (6) and WRITE (6):
// - 0x93, its 32-byte chassis record: two bytes the processor keeps, the serial number as
//   text from byte 2, zero bytes up to byte 25, six more bytes it keeps. A write of the
//   record sets the enclosure's `serialNumber` (the text up to the first zero byte) and is
//   written back to the machine file.
// - 0x90, its 256 bytes of firmware data, read four at a time: a write of a request block
//   (0x90 0x02 0xAC, then the offset) chooses the offset, and the next read answers the
//   block's first three bytes and the four bytes from there. The data hold the firmware's
//   auto-revision number, 2, three bytes after the first 's'.
// Any other command, region or enclosure is refused with an invalid field.
namespace Simulator {

inline constexpr std::uint8_t ENCLOSURE_PASS_THROUGH = 0xC5;

// None when the command is no enclosure pass-through.
std::optional<CommandOutcome> answerEnclosurePassThrough(MachineStore& store, const ControllerPath& path,
                                                         const ScsiCommand& command);

} // namespace Simulator
