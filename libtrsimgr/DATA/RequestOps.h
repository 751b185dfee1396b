#pragma once

#include <cstdint>
#include <list>

#include "libtrsimgr/DATA/RequestChainNode.h"

class ManageableDevice;

// The request interfaces of chain nodes. A node answers a request by deriving from the
// matching interface, tested on its dynamic type:
// - head form (T = void): the node answers for its own device and is given a null target;
// - later form (T = a head class): a node further down the chain (a parent device, a driver
//   or the operating system) answers on behalf of a head of that class, given the head node.
// Each operation returns a 32-bit result code of ReveVadCodes.h, passed back unchanged.
template <class T, class S>
class ReadOp {
public:
    virtual std::uint32_t read(T* target, S* data) = 0;
    virtual ~ReadOp() = default;
};

template <class T, class S>
class WriteOp {
public:
    virtual std::uint32_t write(T* target, S* data) = 0;
    virtual ~WriteOp() = default;
};

// Appends new child devices of `childType` to `out`; the caller owns them.
template <class T, class L = std::list<ManageableDevice*>>
class DiscoveryOp {
public:
    virtual std::uint32_t discover(T* target, std::uint32_t childType, L& out) = 0;
    virtual ~DiscoveryOp() = default;
};

// The class type a driver node names (ReadOp<void, ClassTypeStruct>): 1 Fibre Channel,
// 2 host array, 3 host SCSI, 5 non-array adapters.
struct ClassTypeStruct {
    std::uint32_t classType;
};

// The first node from `from` on, along the next references, that implements Op; null when
// none does. The nodes are kept alive by whoever holds the chain.
template <class Op>
Op* findInChain(RequestChainNode* from)
{
    for (RequestChainNode* node = from; node != nullptr; node = node->nextNode()) {
        if (Op* op = dynamic_cast<Op*>(node))
            return op;
    }
    return nullptr;
}
