#pragma once

#include <list>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/ReveVadThreadSafeSharedPtr.h"

// One node of a device's request chain: the device's own node (the head), then the nodes of
// the devices above it, the driver node and, last, the operating-system node. A node says
// which requests it answers by the request interfaces it derives from (RequestOps.h).
//
// Building a chain: a node is constructed with, as its next node, a copy of the self reference
// of the node whose discovery found it (a driver takes the operating-system node's), and is
// then wrapped exactly once in a RequestChainNode::Sp from its raw pointer, which sets its own
// self reference. From then on every reference to it is a copy of an existing one. A node is
// kept alive by the references held outside it, never by its self reference alone, and it
// holds its next node, so a device's chain reference keeps the whole chain alive.
class RequestChainNode {
public:
    // The shared reference to a chain node. Construction from a raw pointer sets the node's
    // self reference; releasing the last outside reference (the counter reads 2: this one and
    // the node's own) drops the self reference first, so the node is deleted, and with it
    // every node below that nothing else holds.
    class Sp : public ReveVadThreadSafeSharedPtr<RequestChainNode> {
    public:
        Sp() = default;
        explicit Sp(RequestChainNode* node);
        Sp(const Sp& other) = default;
        Sp& operator=(const Sp& other);
        ~Sp();

        void release();
    };

    // Stores `next` (null on the last node) and appends `property` when it is not null.
    RequestChainNode(boost::shared_ptr<MemoryManaged> property, Sp next);
    // Releases the properties, then the self reference, then the next node.
    virtual ~RequestChainNode();
    RequestChainNode(const RequestChainNode&) = delete;
    RequestChainNode& operator=(const RequestChainNode&) = delete;

    // Takes ownership of `property`; it replaces the first property of the same class in this
    // node's own list, or is appended. Call while the node is being built.
    template <class P>
    void AddExternalProperty(P* property);

    // The first property that is a P, searching this node's list in insertion order, then the
    // next node's, down to the end of the chain; null when there is none. The result is also
    // stored through `out` when it is not null.
    template <class P>
    P* tryGetExternalPropertyInChain(P** out = nullptr) const;

    // The next node, fixed at construction; null on the last node.
    RequestChainNode* nextNode() const { return m_next.get(); }
    // The node's own reference: copy it to hand the node on as the next node of another.
    const Sp& self() const { return m_self; }

private:
    Sp m_next;
    Sp m_self;
    std::list<boost::shared_ptr<MemoryManaged>> m_properties;
};

template <class P>
void RequestChainNode::AddExternalProperty(P* property)
{
    boost::shared_ptr<MemoryManaged> added(property);
    for (boost::shared_ptr<MemoryManaged>& entry : m_properties) {
        if (dynamic_cast<P*>(entry.get()) != nullptr) {
            entry = added;
            return;
        }
    }
    m_properties.push_back(added);
}

template <class P>
P* RequestChainNode::tryGetExternalPropertyInChain(P** out) const
{
    P* found = nullptr;
    for (const RequestChainNode* node = this; node != nullptr && found == nullptr; node = node->nextNode()) {
        for (const boost::shared_ptr<MemoryManaged>& entry : node->m_properties) {
            found = dynamic_cast<P*>(entry.get());
            if (found != nullptr)
                break;
        }
    }
    if (out != nullptr)
        *out = found;
    return found;
}
