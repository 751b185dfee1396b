#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

namespace Hardware {

// The head node of one port of a Fibre Channel host bus adapter (device object type 0x8000),
// made by the host controller factory for the Fibre Channel driver, whose description of the
// port it holds and which answers every other request of the adapter. Its own answers need
// no hardware: an all-zero SCSI address, and always present.
class DefaultPelskHba : public RequestChainNode,
                        public ReadOp<void, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                        public ReadOp<void, ReveVad::REVEVAD_PRESENCE_INFO> {
public:
    DefaultPelskHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    std::uint32_t read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(void*, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
};

// The head node of a SAS host bus adapter reached by CSMI (device object type 0x8000), made by
// the host controller factory for the SAS adapter driver, whose description of the
// controller it holds and which answers every other request of the adapter. Its own answer
// is an all-zero SCSI address.
class DefaultDravoHba : public RequestChainNode, public ReadOp<void, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO> {
public:
    DefaultDravoHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    std::uint32_t read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
};

} // namespace Hardware
