// The simulated platform's entries: the one by which the platform starts the simulated host,
// and the one by which a program hands that host to the libraries it loads.
#include <cstdlib>

#include "platform/SimulatedHostEntry.h"
#include "simulator/host/SimulatedHostIo.h"

namespace {

// The simulated host this process started; never destroyed, like the real host, because
// threads still running at exit may reach it.
Simulator::SimulatedHostIo* runningHost = nullptr;

void finishRunningHost()
{
    runningHost->finish();
}

} // namespace

namespace Platform {

HostIo* startSimulatedHost(const char* machineFile, HostIo& realHost, std::string& message)
{
    auto* const simulated = new Simulator::SimulatedHostIo(machineFile, realHost);
    if (!simulated->start(message))
        return nullptr;
    runningHost = simulated;
    std::atexit(finishRunningHost);
    return simulated;
}

} // namespace Platform

// Exported by a program linked with the simulated platform: the simulated host it runs over the
// machine file, once started; null for another file or none.
extern "C" __attribute__((visibility("default"))) Platform::HostIo* revevadSimulatedHost(const char* machineFile)
{
    if (runningHost == nullptr || machineFile == nullptr || runningHost->machineFile() != machineFile)
        return nullptr;
    return runningHost;
}
