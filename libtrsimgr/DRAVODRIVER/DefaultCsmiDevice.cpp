#include "libtrsimgr/DRAVODRIVER/DefaultCsmiDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

DefaultCsmiDevice::DefaultCsmiDevice(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next,
                                     const Kernel::Csmi::PhyEntity& entity)
    : RequestChainNode(std::move(property), std::move(next)), m_entity(entity)
{
}

std::uint32_t DefaultCsmiDevice::read(void*, std::string* identifier)
{
    *identifier = "DefaultCSMIDevice";
    return ReveVad::Result::success;
}

} // namespace Hardware
