#include "core/VisitorDevice.h"

#include "core/Device.h"

namespace Core {

OperationReturn VisitorDevice::Visit(Device* device)
{
    return device->Accept(this);
}

}  // namespace Core
