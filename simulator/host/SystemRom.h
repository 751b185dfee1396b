#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/kernel/SystemRomInterface.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The machine's first megabyte of physical memory: the interrupt vectors and the system
// ROM with the maker's signatures, the BIOS32 Service Directory, the PCI BIOS and variable
// services, the INT 15h handler and the "$IPL" boot-device table.
std::string physicalMemoryImage(const Machine& machine);

// Reads or writes one system environment variable for the ROM's variable functions; a
// read answers nothing for a variable that does not exist, a write answers success.
struct VariableAccess {
    std::function<std::optional<std::string>(const std::string&)> read;
    std::function<bool(const std::string&, const std::string&)> write;
};

// One call of a ROM entry at `physicalEntry` in `mode` with the register block; false when
// nothing answers there in that mode (on a real machine the call would go astray).
bool callRom(const Machine& machine, std::uint32_t physicalEntry, int mode, Kernel::Rom::Registers& registers,
             const VariableAccess& variables);

} // namespace Simulator
