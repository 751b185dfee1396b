#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/OsVariants.h"
#include "standins/ObservedMachine.h"
#include "standins/TestClocks.h"

namespace TrsimgrTest {

// One driver node on a simulated machine of the test's own, chained to an x86 operating-system
// node of its own and wrapped in its discoverer, with a clock that never waits in real time.
// The devices it finds are deleted with it. The driver is built with the given arguments, its
// success flag and its next node: `Driver(args..., ok, next)`.
template <class Driver, class Host = ObservedHost>
class DriverOnMachine {
public:
    using DeviceList = std::list<ManageableDevice*>;

    template <class... Args>
    explicit DriverOnMachine(const std::string& machineJson, Args&&... args) : machine(machineJson)
    {
        bool osOk = false;
        RequestChainNode::Sp os(new OperatingSystem::X86Kernel26LinuxOs(osOk));
        node = new Driver(std::forward<Args>(args)..., ok, os);
        discoverer = std::make_unique<RequestingDevice<Driver, ReveVad::ObjectType::none>>(RequestChainNode::Sp(node));
    }
    ~DriverOnMachine()
    {
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            delete *it;
    }
    DriverOnMachine(const DriverOnMachine&) = delete;
    DriverOnMachine& operator=(const DriverOnMachine&) = delete;

    // The devices of `type` that the driver finds (the test's list keeps them).
    DeviceList discover(std::uint32_t type)
    {
        DeviceList devices;
        EXPECT_EQ(discoverer->funcDiscover(type, devices), ReveVad::Result::success);
        found.insert(found.end(), devices.begin(), devices.end());
        return devices;
    }
    // The children of `type` of a device.
    DeviceList children(ManageableDevice* parent, std::uint32_t type, std::uint32_t expected = ReveVad::Result::success)
    {
        DeviceList devices;
        EXPECT_EQ(parent->funcDiscover(type, devices), expected);
        found.insert(found.end(), devices.begin(), devices.end());
        return devices;
    }

    TestSupport::BasicSimulatedMachine<Host> machine;
    SteppingClock clock;
    ScopedClock scoped{clock};
    bool ok = false;
    Driver* node = nullptr;
    std::unique_ptr<RequestingDevice<Driver, ReveVad::ObjectType::none>> discoverer;
    DeviceList found;
};

} // namespace TrsimgrTest
