#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "schema/DeviceOperationRegistry.h"

// Makes a new operation of class Y, default-constructed, on every call; keeps nothing.
template <class Y>
class DeviceOperationCreator : public DeviceOperationCreatorBase {
public:
    Common::shared_ptr<Core::DeviceOperation> create() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new Y);
    }
};

// One row of a module's registration: records the registry of device class X under the
// type name (the first record of a name stays) and a creator of operation class Y for that
// type (kept only when it is the first for its operation name). Nothing is enabled.
template <class X, class Y>
void RegisterDeviceOperation(const char* deviceType)
{
    RegisterDeviceOperationRegistry(Common::string(deviceType), &DeviceOperationRegistry<X>::sm_operations);
    RegisterDeviceOperationCreator(Common::string(deviceType), new DeviceOperationCreator<Y>);
}
