#pragma once

#include <memory>
#include <string>

#include "platform/RealHostIo.h"
#include "simulator/host/SimulatedHostIo.h"
#include "support/TempDirectory.h"

namespace Fuzz {

// The simulated host of a fuzz target: a copy of a machine file of machines/ in a scratch
// folder (so that whatever the runs change stays there, and the lock files lie beside it),
// installed as the process's host. The information-manager library is linked into the target
// itself: the program's binding, which loads libtrsimgr.so, finds the library's functions in the
// running program, so the library and the program share one simulated host and one emulator.
// The scratch folder goes with the machine or, for a machine never destroyed, at the process's
// exit. One machine a process.
class SimulatedFuzzMachine {
public:
    // Stops the process with the reader's message when the machine file is broken. Standard
    // input and output are taken over: input reads nothing, output goes nowhere (the fuzzer
    // writes to standard error).
    explicit SimulatedFuzzMachine(const std::string& machineName);
    ~SimulatedFuzzMachine();
    SimulatedFuzzMachine(const SimulatedFuzzMachine&) = delete;
    SimulatedFuzzMachine& operator=(const SimulatedFuzzMachine&) = delete;

    const std::string& file() const { return m_file; }
    Simulator::SimulatedHostIo& host() { return *m_host; }
    // Puts the original machine file back, so the next run starts from the same machine.
    void restore();

private:
    TestSupport::TempDirectory m_folder{"stovane-fuzz"};
    std::string m_original;
    std::string m_file;
    Platform::RealHostIo m_real;
    std::unique_ptr<Simulator::SimulatedHostIo> m_host;
};

} // namespace Fuzz
