#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/OperationReturn.h"

namespace Core {

class DeviceOperation;
class VisitorDevice;

using OperationIterator = Common::ListIterator<Common::shared_ptr<DeviceOperation>>;

// Lists the operations of a device and lets an operation's visitor reach its class.
class OperationSource {
public:
    virtual OperationIterator BeginOperation() = 0;
    virtual OperationIterator EndOperation() = 0;
    virtual bool HasOperation(const Common::string& name) = 0;
    virtual Common::shared_ptr<DeviceOperation> GetOperation(const Common::string& name) = 0;
    virtual ~OperationSource() = default;
    virtual OperationReturn Accept(VisitorDevice* visitor) = 0;
};

}  // namespace Core
