#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel/FibreChannelLibrary.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/machine/RuntimeState.h"

namespace Simulator {

// The vendor libraries the simulated machine can hold, by library number: the machine file's
// name for each, its file name, and the PCI vendor and device ids of its adapters.
struct FibreLibraryName {
    const char* name;
    const char* file;
    std::uint16_t pciVendor;
    std::uint16_t pciDevice;
};
inline constexpr FibreLibraryName FIBRE_LIBRARIES[] = {{"emulex", Kernel::Fibre::EMULEX_LIBRARY, 0x10DF, 0xF100},
                                                       {"qlogic", Kernel::Fibre::QLOGIC_LIBRARY, 0x1077, 0x2532}};
inline constexpr unsigned FIBRE_LIBRARY_COUNT = 2;

// The machine's description of a library, or null when the machine does not have it.
const FibreLibraryDescription* fibreLibraryOf(const Machine& machine, unsigned library);

// The Fibre Channel fabric of the machine as one vendor library sees it: its adapters, their
// ports and the remote ports they have discovered, and SCSI commands to those remote ports,
// which reach a storage system (at LUN 0) and its logical drives (logical drive n at LUN n + 1,
// LUN words 0x00000100 * (n + 1) and 0), or another device (LUN 0 only); a LUN that holds no
// logical unit answers CHECK CONDITION, illegal request, logical unit not supported. Each
// call answers a status of FibreChannelLibrary.h. Every call but loading fails until the library is loaded;
// an adapter must be opened before its handle serves. A time-out fault sleeps on the
// simulation clock and answers STATUS_TIMED_OUT; a short reply answers STATUS_BUFFER_UNDERRUN;
// a command that asks for more data than its buffer holds STATUS_BUFFER_OVERRUN. Each count
// of adapters counts as a discovery of the library's remote ports (for "vanish" faults); a
// vanished remote port is not listed and does not answer.
class FibreFabric {
public:
    FibreFabric(MachineStore& store, RuntimeState& runtime, unsigned library);

    // Counts one call of an entry point of the library.
    void count(const char* entry);

    std::uint32_t loadLibrary();
    std::uint32_t freeLibrary();
    std::uint32_t numberOfAdapters();
    std::uint32_t adapterName(std::uint32_t index, char* name);
    std::uint32_t openAdapter(const char* name);
    void closeAdapter(std::uint32_t handle);
    std::uint32_t adapterAttributes(std::uint32_t handle, Kernel::Fibre::AdapterAttributes* attributes);
    std::uint32_t portAttributes(std::uint32_t handle, std::uint32_t port, Kernel::Fibre::PortAttributes* attributes);
    std::uint32_t discoveredPortAttributes(std::uint32_t handle, std::uint32_t port, std::uint32_t discovered,
                                           Kernel::Fibre::PortAttributes* attributes);
    std::uint32_t sendScsiCommand(std::uint32_t handle, const Kernel::Fibre::WorldWideName& target,
                                  const Kernel::Fibre::ScsiCommand* command, void* data, std::uint32_t* length,
                                  Kernel::Fibre::ScsiStatus* status);

private:
    const FibreLibraryDescription* description() const;
    bool loaded() const;
    const FibreAdapterDescription* adapterOf(std::uint32_t handle) const;
    std::vector<const RemotePortDescription*> remotePortsOf(const FibrePortDescription& port) const;

    MachineStore& m_store;
    RuntimeState& m_runtime;
    unsigned m_library;
};

} // namespace Simulator
