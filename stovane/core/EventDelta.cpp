#include "core/EventDelta.h"

#include <vector>

#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "core/Time.h"
#include "core/WallClock.h"
#include "interface/MAVEModNames.h"

namespace {

namespace Event = Interface::MAVEMod::Event;
using DevicePtr = EventDelta::DevicePtr;
using Lock = Common::Synchronization::ScopedMutexLock<Core::Device::Mutex>;

// The device's children, in child order, taken under its lock.
std::vector<DevicePtr> ChildrenOf(const DevicePtr& device)
{
    std::vector<DevicePtr> children;
    if (!device) {
        return children;
    }
    Common::shared_ptr<Core::Device::Mutex> mutex = device->GetMutex();
    Lock lock(*mutex);
    for (Core::ChildIterator child = device->BeginChild(); child != device->EndChild(); ++child) {
        children.push_back(*child);
    }
    return children;
}

// A copy of the device's public attributes, taken under its lock.
Core::AttributeSource AttributesOf(const DevicePtr& device)
{
    Common::shared_ptr<Core::Device::Mutex> mutex = device->GetMutex();
    Lock lock(*mutex);
    return Core::AttributeSource(*device);
}

bool Unchanged(const Core::AttributeValue& oldValue, const Core::AttributeValue& newValue)
{
    return oldValue.HoldsValue() && newValue.HoldsValue() && oldValue == newValue;
}

}  // namespace

void EventDelta::PublishDelta(const SubscriberPtr& subscriber, const DevicePtr& oldDevice, const DevicePtr& newDevice)
{
    if (!oldDevice && !newDevice) {
        return;
    }
    if (oldDevice && newDevice) {
        if (oldDevice->IsSameDevice(newDevice.get())) {
            PublishDeviceChanges(subscriber, oldDevice, newDevice);
        }
    } else {
        PublishDeviceAddedOrRemoved(subscriber, oldDevice, newDevice);
    }
    std::vector<DevicePtr> unmatched = ChildrenOf(newDevice);
    for (const DevicePtr& oldChild : ChildrenOf(oldDevice)) {
        DevicePtr match;
        for (auto candidate = unmatched.begin(); candidate != unmatched.end(); ++candidate) {
            if (oldChild->IsSameDevice(candidate->get())) {
                match = *candidate;
                unmatched.erase(candidate);
                break;
            }
        }
        PublishDelta(subscriber, oldChild, match);
    }
    for (const DevicePtr& newChild : unmatched) {
        PublishDelta(subscriber, DevicePtr(), newChild);
    }
}

void EventDelta::PublishDeviceAddedOrRemoved(const SubscriberPtr& subscriber, const DevicePtr& oldDevice,
                                             const DevicePtr& newDevice)
{
    const Core::AttributeValue empty;
    if (oldDevice && !newDevice) {
        PublishEvent(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, Common::string(), empty,
                     empty);
    } else if (!oldDevice && newDevice) {
        PublishEvent(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, Common::string(), empty,
                     empty);
    }
}

void EventDelta::PublishDeviceChanges(const SubscriberPtr& subscriber, const DevicePtr& oldDevice,
                                      const DevicePtr& newDevice)
{
    const Core::AttributeValue empty;
    const Core::AttributeSource oldAttributes = AttributesOf(oldDevice);
    Core::AttributeSource added = AttributesOf(newDevice);
    for (auto entry = oldAttributes.BeginAttribute(); entry != oldAttributes.EndAttribute(); ++entry) {
        const Common::string& name = entry->first;
        if (!added.HasAttribute(name)) {
            PublishEvent(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, name, entry->second,
                         empty);
            continue;
        }
        const Core::AttributeValue newValue = added.GetValue(name);
        if (!Unchanged(entry->second, newValue)) {
            PublishEvent(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, name, entry->second,
                         newValue);
        }
        added.UnpublishAttribute(name);
    }
    for (auto entry = added.BeginAttribute(); entry != added.EndAttribute(); ++entry) {
        PublishEvent(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, entry->first, empty,
                     entry->second);
    }
}

void EventDelta::PublishEvent(const SubscriberPtr& subscriber, const DevicePtr& device, const Common::string& qualifier,
                              const Common::string& attributeName, const Core::AttributeValue& oldValue,
                              const Core::AttributeValue& newValue)
{
    const Core::AttributeSource attributes = AttributesOf(device);
    Core::AttributeSource record;
    if (attributeName.empty()) {
        for (auto entry = attributes.BeginAttribute(); entry != attributes.EndAttribute(); ++entry) {
            PublishAttribute(record, *entry);
        }
    }
    const Common::time now(Core::currentWallClock().secondsSinceEpoch());
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_EVENT_TIME_STAMP, now.toString()));
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_TYPE, attributes.GetValueFor(Event::ATTR_NAME_TYPE)));
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_EVENT_QUALIFIER, qualifier));
    PublishAttribute(record,
                     Core::Attribute(Event::ATTR_NAME_UNIQUE_ID, attributes.GetValueFor(Event::ATTR_NAME_UNIQUE_ID)));
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_ATTR_NAME, attributeName));
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_OLD_VALUE, oldValue));
    PublishAttribute(record, Core::Attribute(Event::ATTR_NAME_NEW_VALUE, newValue));
    subscriber->PublishEvent(record);
}
