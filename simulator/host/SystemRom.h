#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/SystemRomInterface.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/SystemVariableAccess.h"

namespace Simulator {

// The machine's first megabyte of physical memory: the interrupt vectors and the system
// ROM with the maker's signatures, the BIOS32 Service Directory, the PCI BIOS and variable
// services, the INT 15h handler and the "$IPL" boot-device table.
std::string physicalMemoryImage(const Machine& machine);

// One call of a ROM entry at `physicalEntry` in `mode` with the register block; false when
// nothing answers there in that mode (on a real machine the call would go astray).
bool callRom(const Machine& machine, std::uint32_t physicalEntry, int mode, Kernel::Rom::Registers& registers,
             const VariableAccess& variables);

} // namespace Simulator
