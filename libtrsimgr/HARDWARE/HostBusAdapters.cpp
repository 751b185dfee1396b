#include "libtrsimgr/HARDWARE/HostBusAdapters.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

DefaultPelskHba::DefaultPelskHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next))
{
}

std::uint32_t DefaultPelskHba::read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    *address = {0, 0, 0};
    return ReveVad::Result::success;
}

std::uint32_t DefaultPelskHba::read(void*, ReveVad::REVEVAD_PRESENCE_INFO* presence)
{
    presence->absent = 0;
    return ReveVad::Result::success;
}

DefaultDravoHba::DefaultDravoHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next))
{
}

std::uint32_t DefaultDravoHba::read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    *address = {0, 0, 0};
    return ReveVad::Result::success;
}

} // namespace Hardware
