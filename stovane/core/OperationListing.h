#pragma once

#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "common/Timer.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/FilterReturn.h"
#include "core/OperationRegistry.h"

namespace Core {

class DeviceOperation;

// Holds a device's lock for a block and keeps the mutex alive while it is held, also when
// the device takes another mutex meanwhile.
class HeldDeviceLock {
public:
    explicit HeldDeviceLock(const Device& device) : m_mutex(device.GetMutex()) { m_mutex->lock(); }
    HeldDeviceLock(const HeldDeviceLock&) = delete;
    HeldDeviceLock& operator=(const HeldDeviceLock&) = delete;
    ~HeldDeviceLock() { m_mutex->unlock(); }

private:
    Common::shared_ptr<Device::Mutex> m_mutex;
};

// The device viewed as the registry of its class; null for a class without one.
OperationRegistry* RegistryOf(Device& device);

// Calls the action with each operation of the device's class registry, in registration
// order; a device class without a registry has no operations.
template <class Action>
void ForEachRegisteredOperation(Device& device, Action action)
{
    OperationRegistry* registry = RegistryOf(device);
    if (registry == nullptr) {
        return;
    }
    for (OperationIterator position = registry->begin(); position != registry->end(); ++position) {
        action(*position);
    }
}

// The answer of a fresh filter of the operation for the device; an operation without a
// filter applies everywhere.
FilterReturn ApplyOperationFilter(const DeviceOperation& operation, const Common::shared_ptr<Device>& device);

// Adds the result attribute unless its text is empty.
void AddResultAttribute(OperationReturn& result, const char* name, const Common::string& text);

// With profiling on, adds the processor seconds since the timer started ("%f").
void AddPerformTime(OperationReturn& result, const Common::Timer& timer);

}  // namespace Core
