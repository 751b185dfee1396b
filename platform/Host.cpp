#include "platform/Host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <dlfcn.h>

#include "platform/RealHostIo.h"
#include "platform/SimulatedHostEntry.h"

namespace Platform {

namespace {

constexpr char simulationVariable[] = "REVEVAD_SIMULATION";
// The program's entry that hands its simulated host to the libraries it loads.
constexpr char simulatedHostEntry[] = "revevadSimulatedHost";

// The hosts are never destroyed: threads that are still running when the process exits (an
// event thread, a request worker left behind in a device call) may reach them at any time.
RealHostIo& realHost()
{
    static RealHostIo* const instance = new RealHostIo;
    return *instance;
}

// Stops the process with `message` before anything runs.
[[noreturn]] void stop(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    std::_Exit(EXIT_FAILURE);
}

// The simulated host that the program publishes for the libraries it loads, when it runs
// one over `machineFile`: a library built into the same tree then uses it instead of reading
// the machine file again and keeping a second state of the machine.
HostIo* publishedHost(const char* machineFile)
{
    const auto published = reinterpret_cast<HostIo* (*)(const char*)>(::dlsym(RTLD_DEFAULT, simulatedHostEntry));
    return published != nullptr ? published(machineFile) : nullptr;
}

// The simulated platform over the machine file that REVEVAD_SIMULATION names, or the real
// host. A broken machine file, or the variable in a process that offers no simulated host,
// stops the process with its message before anything runs: never the real host instead.
HostIo& chosenHost()
{
    static HostIo* const chosen = [] () -> HostIo* {
        const char* machineFile = realHost().getenv(simulationVariable);
        if (machineFile == nullptr || machineFile[0] == '\0')
            return &realHost();
        if (HostIo* shared = publishedHost(machineFile))
            return shared;
        if (startSimulatedHost == nullptr)
            stop(std::string(simulationVariable) + " is set, but this program offers no simulated host for " + machineFile);
        std::string message;
        HostIo* const simulated = startSimulatedHost(machineFile, realHost(), message);
        if (simulated == nullptr)
            stop(message);
        return simulated;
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
