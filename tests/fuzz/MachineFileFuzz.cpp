// The machine-file loader over arbitrary text: the JSON parse, the field checks and the
// consistency checks. A machine that is accepted must also build its /proc, /sys, /dev and
// /etc tree, and must be written back as a file that reads as the same machine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/host/MachineTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "fuzz.json");
    if (!read.ok) {
        Fuzz::require(!read.message.empty());
        return 0;
    }
    const Simulator::RuntimeState runtime;
    Simulator::buildMachineTree(read.machine, runtime);
    const std::string written = Simulator::writeMachine(read.machine);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "written.json");
    Fuzz::require(again.ok);
    Fuzz::require(Simulator::writeMachine(again.machine) == written);
    return 0;
}
