#pragma once

namespace Simulator {

// The clock through which the emulated devices wait: only an injected time-out sleeps.
// Tests replace it so that nothing waits in real time.
class SimulationClock {
public:
    virtual ~SimulationClock() = default;
    virtual void sleepSeconds(unsigned seconds) = 0;
};

// The clock in force for the process, the real one unless another was installed.
SimulationClock& simulationClock();
// Installs `clock` (a null pointer restores the real one) and answers the one it replaces.
SimulationClock* setSimulationClock(SimulationClock* clock);

} // namespace Simulator
