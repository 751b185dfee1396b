#include "libtrsimgr/DATA/RequestChainNode.h"

#include <utility>

RequestChainNode::Sp::Sp(RequestChainNode* node) : ReveVadThreadSafeSharedPtr<RequestChainNode>(node)
{
    if (node != nullptr)
        node->m_self = *this;
}

RequestChainNode::Sp& RequestChainNode::Sp::operator=(const Sp& other)
{
    if (&other == this)
        return *this;
    const Sp kept(other);
    release();
    ReveVadThreadSafeSharedPtr<RequestChainNode>::operator=(kept);
    return *this;
}

RequestChainNode::Sp::~Sp()
{
    release();
}

void RequestChainNode::Sp::release()
{
    ReveVadLock lock(mutex());
    RequestChainNode* node = get();
    if (node != nullptr && countLocked() == 2 && &node->m_self != this && node->m_self.get() == node)
        node->m_self.releaseLocked();
    releaseLocked();
}

RequestChainNode::RequestChainNode(boost::shared_ptr<MemoryManaged> property, Sp next) : m_next(std::move(next))
{
    if (property)
        m_properties.push_back(std::move(property));
}

RequestChainNode::~RequestChainNode()
{
    m_properties.clear();
    m_self.release();
    m_next.release();
}
