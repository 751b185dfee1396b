#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DRAVODRIVER/DefaultDravoDriver.h"

namespace Driver {

// The CSMI driver on Linux: it opens the SAS adapters' kernel control node, sends every CSMI
// buffer as an ioctl on it (to the controller number of the adapter's property), finds the
// adapters by asking for the configuration of controller numbers 0 to 255, and names them.
// The node stays open to the end of the process: the library's exit handler destroys the
// driver after the host seam is gone, so the driver does not close it.
class DefaultLinuxDravoDriver : public DefaultDravoDriver,
                                public DiscoveryOp<void, std::list<ManageableDevice*>>,
                                public ReadOp<Hardware::DefaultDravoHba, std::string> {
public:
    using DefaultDravoDriver::discover;
    using DefaultDravoDriver::read;

    // Opens `path` read-only, else the older driver's node; `ok` tells whether one opened.
    DefaultLinuxDravoDriver(const char* path, bool& ok, RequestChainNode::Sp next);

    // One read-only open; the descriptor is kept (also a failed one) and `ok` set.
    void AttemptNodeOpen(const char* path, bool& ok);

    bool dravoIo(Hardware::DefaultDravoHba* adapter, std::uint32_t controlCode, void* buffer, std::uint32_t length,
                 std::uint32_t* returnCode) override;
    // One adapter device per CSMI host bus adapter (0x8000); any other type finds nothing. 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // "Dravo HBA <descriptor> <controller number>"; 0x80000009 for an adapter without the
    // driver's property.
    std::uint32_t read(Hardware::DefaultDravoHba* adapter, std::string* name) override;

private:
    int m_descriptor = -1;
};

// The variant the library makes: the LSI SAS driver's control node /dev/mpt2ctl, else
// /dev/mptctl.
class LsiLinuxDravoDriver : public DefaultLinuxDravoDriver {
public:
    explicit LsiLinuxDravoDriver(bool& ok);
    LsiLinuxDravoDriver(bool& ok, RequestChainNode::Sp next);
};

} // namespace Driver
