#include "core/DeviceComposite.h"

#include "core/OperationListing.h"

namespace Core {

// A child that outlives its parent (held by a caller) must not point back at the destroyed
// parent. The released subtrees drop their associations: devices linked both ways would
// otherwise keep each other alive with nothing left to clear the links. A child whose parent
// is another device (carried along by a class copy) is not this composite's to change.
DeviceComposite::~DeviceComposite()
{
    for (const Common::shared_ptr<Device>& child : m_children) {
        if (child->m_parent != this) {
            continue;
        }
        {
            HeldDeviceLock lock(*child);
            child->SetParent(nullptr);
        }
        child->DropTreeAssociations();
    }
    m_children.clear();
}

ChildIterator DeviceComposite::BeginChild()
{
    return m_children.begin();
}

ChildIterator DeviceComposite::EndChild()
{
    return m_children.end();
}

bool DeviceComposite::AddChild(const Common::shared_ptr<Device>& device)
{
    m_children.push_back(device);
    return true;
}

ChildIterator DeviceComposite::RemoveChild(const Common::shared_ptr<Device>& device)
{
    for (ChildIterator position = m_children.begin(); position != m_children.end(); ++position) {
        if (position->get() == device.get()) {
            device->ClearEntry(position);
            return m_children.erase(position);
        }
    }
    return m_children.end();
}

}  // namespace Core
