#pragma once

#include <cstdint>
#include <cstring>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

namespace Hardware {

// One unit that SCSI requests reach through the chain of its owner: the owner chain node
// and the unit's 8-byte LUN address (fields in this order). A request sent through it goes
// to the first node along the owner's chain that writes a ScsiRequestStruct for a Self (the
// driver node), which sends it to that address; without an owner or such a node the answer
// is 0x80000004 and nothing is sent. The owner is kept alive by whoever holds the LUN's
// chain; the LUN holds no reference.
template <class Self>
class ChainLun : public ScsiDevice {
public:
    static constexpr std::size_t addressLength = 8;

    ChainLun() = default;
    ChainLun(RequestChainNode* lunOwner, const std::uint8_t* lunAddress) : owner(lunOwner)
    {
        if (lunAddress != nullptr)
            std::memcpy(address, lunAddress, addressLength);
    }

    // The third argument is not used: the request record carries the reply.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                     ReveVad::REVEVAD_SCSI_REQUEST*) override
    {
        auto* carrier = findInChain<WriteOp<Self, ReveVad::ScsiRequestStruct>>(owner);
        if (carrier == nullptr)
            return ReveVad::Result::notSupported;
        ReveVad::ScsiRequestStruct data{code, request};
        return carrier->write(static_cast<Self*>(this), &data);
    }

    RequestChainNode* owner = nullptr;
    std::uint8_t address[addressLength] = {};
};

// A unit behind an array controller, addressed through the controller's command interface
// (the array-controller driver writes requests for it).
class VorkLun : public ChainLun<VorkLun> {
public:
    using ChainLun<VorkLun>::ChainLun;
};

// A LUN of a Fibre Channel target: the owner's property tells the Fibre Channel driver which
// target.
class FibreLun : public ChainLun<FibreLun> {
public:
    using ChainLun<FibreLun>::ChainLun;
};

} // namespace Hardware
