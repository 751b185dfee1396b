#pragma once

#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "core/OperationRegistry.h"

// The operation registry of the device class X: the operations enabled for the class, in
// enabling order, shared by every device of the class. The list is a class member, which
// the source unit of X defines (and the header of X declares as an explicit
// specialization), so that it is built before anything of that unit runs and destroyed at
// exit, releasing its operations.
template <class X>
class DeviceOperationRegistry : public Core::OperationRegistry {
public:
    static DeviceOperationList sm_operations;

    Core::OperationIterator begin() override { return sm_operations.begin(); }
    Core::OperationIterator end() override { return sm_operations.end(); }
    void add(const Common::shared_ptr<Core::DeviceOperation>& operation) override
    {
        sm_operations.push_back(operation);
    }

protected:
    DeviceOperationRegistry() = default;
    DeviceOperationRegistry(const DeviceOperationRegistry&) = default;
    ~DeviceOperationRegistry() override = default;
};
