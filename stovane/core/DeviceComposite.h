#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Core {

// A device that owns children, in the order they were added.
class DeviceComposite : public Device {
public:
    DeviceComposite() = default;
    // A copy has no children.
    DeviceComposite(const DeviceComposite& other) : Device(other) {}
    // Releases every child, clearing its parent pointer and the associations of its subtree
    // first.
    ~DeviceComposite() override;

    ChildIterator BeginChild() override;
    ChildIterator EndChild() override;
    // Appends the device; true.
    bool AddChild(const Common::shared_ptr<Device>& device) override;
    // Removes the first entry that is the given object and answers the position after it;
    // the end position, with the list unchanged, when it is not a child. The removed device
    // no longer refers to its entry.
    ChildIterator RemoveChild(const Common::shared_ptr<Device>& device) override;

protected:
    Common::list<Common::shared_ptr<Device>> m_children;
};

}  // namespace Core
