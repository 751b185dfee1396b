#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

namespace Hardware {

// The head node of a device that a driver found where only array controllers stand (a node of
// an array-controller driver, a remote port that answered as a SCSI target) but that did not
// tell what it is: its INQUIRY failed, timed out, came back short or did not hold together.
// The device is listed rather than left out, so that the caller learns that something could
// not be identified and, where the host tells it, where it sits: its host-device record holds
// only what the driver and the operating system know without asking the device (its PCI
// location, slot and identity), its remote-device record cannot be read (0x80000009), and no
// other request of its own is served (0x80000004), no controller command among them. Its
// identifier is the one the driver gives the node (ReadOp<UnidentifiedDevice, std::string>
// along the chain), so that a later discovery finds it again under the same handle, also once
// it answers.
class UnidentifiedDevice : public RequestChainNode,
                           public ReadOp<void, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                           public ReadOp<void, ReveVad::REVEVAD_REMOTE_DEVICE_INFO> {
public:
    UnidentifiedDevice(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // The PCI bus, no slot of its own, completed by the driver (Information::readHostLocation).
    std::uint32_t read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    // 0x80000009, nothing written.
    std::uint32_t read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
};

} // namespace Hardware
