#pragma once

#include <cstdint>
#include <string>

#include "simulator/devices/EmulatedDevices.h"

namespace Simulator {

// The CSMI control node of one SAS kernel driver (/dev/mpt2ctl, node 0, or /dev/mptctl,
// node 1) and the adapters it serves. An ioctl names its adapter by the controller number of
// its IOCTL header:
// - controller configuration and status from the adapter's description;
// - phy information from the adapter's links (each one counts as a discovery of the devices
//   of its domain, for the "vanish" faults);
// - SMP passthrough to the expanders reached through the given phy, answering REPORT GENERAL
//   and DISCOVER;
// - SSP passthrough to the end devices reached through the given phy.
// A header the driver would refuse (too short for its code, an SSP direction that disagrees
// with the flags, a phy the adapter does not have) answers return code INVALID_PARAMETER; a
// destination that is not reached answers FAILED with a connection status. A controller
// number no adapter has gives -ENODEV, a code the driver does not know -ENOTTY.
class CsmiControlNode {
public:
    CsmiControlNode(DeviceContext& context, unsigned node);

    // 0, or the negated errno.
    int ioctl(unsigned long code, void* buffer);

    // The node's name under /dev, as the adapters' controlNode field gives it.
    static std::string nodeName(unsigned node);

private:
    int dispatch(unsigned long code, void* buffer, const CsmiAdapterDescription& adapter);

    DeviceContext& m_context;
    unsigned m_node;
};

} // namespace Simulator
