#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/DefaultTolkController.h"

namespace Hardware {

// The head node of a remote array controller of the older family (device object type
// 0x8001): an external array controller reached only through another controller, the host
// array controller or a Fibre Channel remote controller, whose discovery made it with its
// own address property attached. It answers its remote-device information; its SCSI
// requests (and so its legacy commands) and its SCSI address go to the controller above it,
// which knows how to reach it.
class DefaultRemoteController : public DefaultTolkController, public ReadOp<void, ReveVad::REVEVAD_REMOTE_DEVICE_INFO> {
public:
    using DefaultTolkController::funcControlObjInfo;
    using DefaultTolkController::read;

    DefaultRemoteController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // Asked of the controller above: 0x80000004 when none answers.
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address, std::uint32_t*) override;
    // Sense subsystem information and INQUIRY of the remote controller, then the address part
    // from the controller above; 0x80000009 when either command fails (nothing written when
    // the first one does).
    std::uint32_t read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
    // A SCSI request to the remote controller, handed to the controller above.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;
};

} // namespace Hardware
