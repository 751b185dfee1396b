#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "platform/kernel/CsmiInterface.h"

namespace Hardware {

// The head node of a device found behind a CSMI adapter (a disk, an enclosure processor or an
// expander; device object type 0x800E), made by the topology discovery with the device's
// address as its property and the adapter's self reference as next node. It keeps the phy
// entity it was found through; the driver answers every other request of it.
class DefaultCsmiDevice : public RequestChainNode, public ReadOp<void, std::string> {
public:
    DefaultCsmiDevice(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next,
                      const Kernel::Csmi::PhyEntity& entity);

    // "DefaultCSMIDevice".
    std::uint32_t read(void*, std::string* identifier) override;

    const Kernel::Csmi::PhyEntity& entity() const { return m_entity; }

private:
    Kernel::Csmi::PhyEntity m_entity;
};

} // namespace Hardware
