#pragma once

#include <cstdint>
#include <string>

#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "platform/kernel/FibreChannelLibrary.h"

// The records of the Fibre Channel driver that never leave its folder.
namespace PelskDriver {

// What the driver attaches to each adapter-port node: the adapter's handle and name, the
// port's index on the adapter, and the port and adapter records as read at discovery.
class HbaProperty : public MemoryManaged {
public:
    HbaProperty(std::uint32_t handle, std::string name, std::uint32_t portIndex, const Kernel::Fibre::PortAttributes& port,
                const Kernel::Fibre::AdapterAttributes& adapter)
        : handle(handle), name(std::move(name)), portIndex(portIndex), port(port), adapter(adapter)
    {
    }

    std::uint32_t handle;
    std::string name;
    std::uint32_t portIndex;
    Kernel::Fibre::PortAttributes port;
    Kernel::Fibre::AdapterAttributes adapter;
};

// The standard INQUIRY data of LUN 0 of a remote port.
inline constexpr std::size_t INQUIRY_LENGTH = 36;
struct INQUIRYDATA {
    std::uint8_t bytes[INQUIRY_LENGTH];
};

// What the driver attaches to each remote controller or switch node: the remote port's index
// among those its adapter port sees, its port record and its INQUIRY data.
class RemoteDeviceProperty : public MemoryManaged {
public:
    RemoteDeviceProperty(std::uint32_t discoveredIndex, const Kernel::Fibre::PortAttributes& port,
                         const INQUIRYDATA& inquiry)
        : discoveredIndex(discoveredIndex), port(port), inquiry(inquiry)
    {
    }

    std::uint32_t discoveredIndex;
    Kernel::Fibre::PortAttributes port;
    INQUIRYDATA inquiry;
};

// The Fibre Channel identity of a port record (all but the kind byte).
void getFibreInfo(const Kernel::Fibre::PortAttributes& port, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info);

} // namespace PelskDriver
