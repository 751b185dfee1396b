#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "schema/CrossCast.h"

namespace Schema {

// The parent of a forwarding device, seen through the interface being forwarded; empty when
// there is no device, no parent, or the parent does not implement the interface. Only the
// direct parent is asked. The parent is held for as long as the target lives, so that a
// forwarded call never outlives the parent it runs on; no lock is held meanwhile.
template <class Interface>
class ForwardTarget {
public:
    explicit ForwardTarget(const Core::Device* device)
    {
        if (device == nullptr || !device->HasParent()) {
            return;
        }
        m_parent = device->GetParent();
        m_face = crossCast<Interface>(m_parent.get());
    }

    explicit operator bool() const { return m_face != nullptr; }
    Interface* operator->() const { return m_face; }

private:
    Common::shared_ptr<Core::Device> m_parent;
    Interface* m_face = nullptr;
};

// The target of a forwarding mixin: the parent of the device the mixin is part of.
template <class Interface, class Mixin>
ForwardTarget<Interface> forwardTargetOf(const Mixin* mixin)
{
    return ForwardTarget<Interface>(crossCast<const Core::Device>(mixin));
}

}  // namespace Schema
