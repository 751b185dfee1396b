#pragma once

#include "core/OperationReturn.h"

namespace Core {

class Device;

// Reaches the device class an operation was written for: the device accepts the visitor
// when it fits its class.
class VisitorDevice {
public:
    virtual ~VisitorDevice() = default;
    // Asks the device to accept this visitor and answers what it answers.
    virtual OperationReturn Visit(Device* device);
};

}  // namespace Core
