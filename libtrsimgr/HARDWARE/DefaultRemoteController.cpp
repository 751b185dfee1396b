#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"

#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/ControllerInformation.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

DefaultRemoteController::DefaultRemoteController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : DefaultTolkController(std::move(property), std::move(next), 0)
{
}

std::uint32_t DefaultRemoteController::funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address,
                                                      std::uint32_t*)
{
    using Op = ReadOp<DefaultRemoteController, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>;
    Op* parent = findInChain<Op>(this);
    return parent != nullptr ? parent->read(this, address) : ReveVad::Result::notSupported;
}

std::uint32_t DefaultRemoteController::read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info)
{
    return Information::readRemoteDevice(*this, false, *info);
}

std::uint32_t DefaultRemoteController::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                          ReveVad::REVEVAD_SCSI_REQUEST*)
{
    return Commands::sendThroughParent(this, code, in);
}

} // namespace Hardware
