#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

// The managed device of every device and driver discoverer: it holds a chain whose head is a
// T node, reports the object type `type`, and answers each request by the request rule:
// 1. no head (empty chain, or its first node is not a T): 0x80000004;
// 2. a head that implements the head form of the request's interface (Op<void, S>) answers,
//    given a null target, and its status is the answer;
// 3. otherwise the first node from the head on, along the chain, that implements the later
//    form (Op<T, S>) answers, given the head; 0x80000004 when none does.
// The class type is asked of the first node from the head on that implements
// ReadOp<void, ClassTypeStruct> (the head with a null target, a later node with the head);
// only driver nodes answer it. The identifier is asked once it answers a non-empty text and
// kept for the life of the device.
//
// A new hardware node is made by its parent's discovery with the parent's self reference as
// next node, wrapped once in a RequestChainNode::Sp, and handed to a new RequestingDevice:
//     RequestChainNode::Sp node(new Hardware::DefaultLogicalDrive(property, self()));
//     out.push_back(new RequestingDevice<Hardware::DefaultLogicalDrive, ReveVad::ObjectType::logicalDisk>(node));
template <class T, std::uint32_t type>
class RequestingDevice : public ManageableDevice {
public:
    using ManageableDevice::funcControlObjInfo;
    using ManageableDevice::funcGetObjInfo;
    using ManageableDevice::funcSetObjInfo;

    explicit RequestingDevice(RequestChainNode::Sp chain) : m_chain(chain), m_head(dynamic_cast<T*>(m_chain.get())) {}

    ~RequestingDevice() override
    {
        m_identifier.clear();
        m_chain.release();
    }

    std::uint32_t objectType() const override { return type; }

    std::uint32_t classType() const override
    {
        ClassTypeStruct value{0};
        if (m_head == nullptr)
            return 0;
        RequestChainNode* head = m_head;
        using Op = ReadOp<void, ClassTypeStruct>;
        if (Op* op = findInChain<Op>(head))
            op->read(dynamic_cast<RequestChainNode*>(op) == head ? nullptr : dynamic_cast<void*>(m_head), &value);
        return value.classType;
    }

    std::string identifier() const override
    {
        std::lock_guard<std::mutex> lock(m_identifierMutex);
        if (m_identifier.empty())
            read(&m_identifier);
        return m_identifier;
    }

    std::uint32_t funcDiscover(std::uint32_t childType, DeviceList& children) override
    {
        return ask<DiscoveryOp, DeviceList>(
            [&](auto& op, auto* target) { return op.discover(target, childType, children); });
    }

    std::uint32_t funcOpenObj() override { return write<ReveVad::OpenDumbStruct>(nullptr); }
    std::uint32_t funcCloseObj() override { return write<ReveVad::CloseDumbStruct>(nullptr); }

    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_OBJECT_INFO* r, std::uint32_t*) override { return read(r); }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_HOST_DEVICE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_VERSION_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_LUN_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_PRESENCE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_DRIVE_INFO* r, std::uint32_t*) override { return read(r); }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_LVMNODE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_DISK_EXTENT_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_TOLK_INFO* r, std::uint32_t*) override { return read(r); }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_FIBRE_HBA_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_CSMI_DEVICE_INFO* r, std::uint32_t*) override
    {
        return read(r);
    }

    std::uint32_t funcSetObjInfo(std::int32_t, ReveVad::REVEVAD_REG_NEW_DISK* r, std::uint32_t*) override
    {
        return write(r);
    }
    std::uint32_t funcSetObjInfo(std::int32_t, ReveVad::REVEVAD_DEREG_NEW_DISK* r, std::uint32_t*) override
    {
        return write(r);
    }

    // The reply record is never read or written: the request record carries the reply.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_TOLK_REQUEST* request,
                                     ReveVad::REVEVAD_TOLK_REQUEST*) override
    {
        ReveVad::TolkRequestStruct data{code, request};
        return write(&data);
    }
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                     ReveVad::REVEVAD_SCSI_REQUEST*) override
    {
        ReveVad::ScsiRequestStruct data{code, request};
        return write(&data);
    }
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_CSMI_REQUEST* request,
                                     ReveVad::REVEVAD_CSMI_REQUEST*) override
    {
        ReveVad::CsmiRequestStruct data{code, request};
        return write(&data);
    }
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_PASSTHRU_REQUEST* request,
                                     ReveVad::REVEVAD_PASSTHRU_REQUEST*) override
    {
        ReveVad::PassthruRequestStruct data{code, request};
        return write(&data);
    }

    // The head node as its class; null when the chain's first node is not a T.
    T* head() const { return m_head; }

private:
    template <template <class, class> class Op, class S, class Call>
    std::uint32_t ask(Call call) const
    {
        if (m_head == nullptr)
            return ReveVad::Result::notSupported;
        RequestChainNode* head = m_head;
        if (auto* op = dynamic_cast<Op<void, S>*>(head))
            return call(*op, static_cast<void*>(nullptr));
        if (auto* op = findInChain<Op<T, S>>(head))
            return call(*op, m_head);
        return ReveVad::Result::notSupported;
    }

    template <class S>
    std::uint32_t read(S* data) const
    {
        return ask<ReadOp, S>([data](auto& op, auto* target) { return op.read(target, data); });
    }

    template <class S>
    std::uint32_t write(S* data) const
    {
        return ask<WriteOp, S>([data](auto& op, auto* target) { return op.write(target, data); });
    }

    RequestChainNode::Sp m_chain;
    T* m_head;
    mutable std::mutex m_identifierMutex;
    mutable std::string m_identifier;
};
