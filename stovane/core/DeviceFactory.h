#pragma once

#include "common/SharedPtr.h"

namespace Core {

class Device;

// Gives the one process-wide root of the device tree, created and refreshed on the first
// request and kept until the process ends. The root class registers how a root is made:
// without a registered creator there is no root yet, and the request answers empty.
class DeviceFactory {
public:
    // Answers a new root, owned by the pointer it answers.
    using RootCreator = Common::shared_ptr<Device> (*)();

    DeviceFactory() = default;
    DeviceFactory(const DeviceFactory&) = delete;
    DeviceFactory& operator=(const DeviceFactory&) = delete;

    // A new shared reference to the root.
    virtual Common::shared_ptr<Device> GetModRoot();
    virtual ~DeviceFactory() = default;

    // Called once at start-up, before the first request for the root.
    static void SetRootCreator(RootCreator creator);

private:
    static RootCreator sm_rootCreator;
};

}  // namespace Core
