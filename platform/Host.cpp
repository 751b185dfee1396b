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

RealHostIo& realHost()
{
    static RealHostIo instance;
    return instance;
}

// The simulated platform over the machine file that REVEVAD_SIMULATION names, or the real
// host. A broken machine file stops the process with its message before anything runs.
HostIo& chosenHost()
{
    static HostIo* const chosen = [] () -> HostIo* {
        const char* machineFile = realHost().getenv(simulationVariable);
        if (machineFile == nullptr || machineFile[0] == '\0')
            return &realHost();
        static Simulator::SimulatedHostIo simulated(machineFile, realHost());
        std::string message;
        if (!simulated.start(message)) {
            std::fprintf(stderr, "Error: %s\n", message.c_str());
            std::_Exit(EXIT_FAILURE);
        }
        return &simulated;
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
