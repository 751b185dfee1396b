/*
 * Serves two record requests for a device that was not identified: the host record is delegated to
 * Information::readHostLocation, the remote one is refused.
 */
#include "libtrsimgr/HARDWARE/UnidentifiedDevice.h"

#include "libtrsimgr/HARDWARE/ControllerInformation.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

UnidentifiedDevice::UnidentifiedDevice(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next))
{
}

std::uint32_t UnidentifiedDevice::read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info)
{
    // info is dereferenced here, so it must not be null.
    return Information::readHostLocation(*this, *info);
}

std::uint32_t UnidentifiedDevice::read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO*)
{
    return ReveVad::Result::commandFailed;
}

} // namespace Hardware
