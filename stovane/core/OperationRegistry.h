#pragma once

#include "common/SharedPtr.h"
#include "core/OperationSource.h"

namespace Core {

class DeviceOperation;

// The operation list of one device type. Every device class also derives from the registry
// of its own class, so a device viewed as its registry shows the operations enabled for its
// type, in enabling order; the list belongs to the class, not to the device.
class OperationRegistry {
public:
    virtual OperationIterator begin() = 0;
    virtual OperationIterator end() = 0;
    virtual void add(const Common::shared_ptr<DeviceOperation>& operation) = 0;
    virtual ~OperationRegistry() = default;
};

}  // namespace Core
