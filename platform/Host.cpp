#include "platform/Host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/RealHostIo.h"
#include "simulator/host/SimulatedHostIo.h"

namespace Platform {

namespace {

constexpr char simulationVariable[] = "REVEVAD_SIMULATION";

// The hosts are never destroyed: threads that are still running when the process exits (an
// event thread, a request worker left behind in a device call) may reach them at any time.
RealHostIo& realHost()
{
    static RealHostIo* const instance = new RealHostIo;
    return *instance;
}

Simulator::SimulatedHostIo* simulatedHost = nullptr;

void writeSimulatedCommandCounts()
{
    simulatedHost->writeCommandCounts();
}

// The simulated platform over the machine file that REVEVAD_SIMULATION names, or the real
// host. A broken machine file stops the process with its message before anything runs.
HostIo& chosenHost()
{
    static HostIo* const chosen = [] () -> HostIo* {
        const char* machineFile = realHost().getenv(simulationVariable);
        if (machineFile == nullptr || machineFile[0] == '\0')
            return &realHost();
        simulatedHost = new Simulator::SimulatedHostIo(machineFile, realHost());
        std::string message;
        if (!simulatedHost->start(message)) {
            std::fprintf(stderr, "Error: %s\n", message.c_str());
            std::_Exit(EXIT_FAILURE);
        }
        std::atexit(writeSimulatedCommandCounts);
        return simulatedHost;
    }();
    return *chosen;
}

std::atomic<HostIo*>& current()
{
    static std::atomic<HostIo*> installed{&chosenHost()};
    return installed;
}

} // namespace

HostIo& host() { return *current().load(); }

HostIo* setHost(HostIo* io)
{
    return current().exchange(io != nullptr ? io : &chosenHost());
}

} // namespace Platform
