// The array-controller block driver over simulated machines: its discovery through the host
// controller factory, the driver version, the registrations of logical drives with the
// kernel driver, the controllers' host-device information and the SCSI requests of LUNs.
// The driver's next node is an operating-system node of the test's own.
#include <list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/OsVariants.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "standins/ObservedMachine.h"
#include "standins/TestClocks.h"

using namespace ReveVad;
namespace Vork = Kernel::Vork;

namespace {

std::string controllerJson(unsigned index, const std::string& logicalDrives)
{
    const std::string n = std::to_string(index);
    return R"({"model": "Vantis Beltorn", "family": "legacy", "slot": )" + n + R"(, "serialNumber": "S)" + n +
           R"(", "firmware": "2.14",
    "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D)" + n +
           R"(", "model": "TARSEL DG0300"},
               {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "E)" + n +
           R"(", "model": "TARSEL DG0300"}],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [)" + logicalDrives + "]}]}";
}

// `count` controllers, each with one logical drive.
std::string machineOf(unsigned count, const std::string& system = "")
{
    std::string controllers;
    for (unsigned c = 0; c < count; ++c)
        controllers += (c == 0 ? "" : ",\n") + controllerJson(c, R"({"raid": "1", "size": "10 GB"})");
    return "{" + system + "\"controllers\": [" + controllers + "]}\n";
}

// One controller whose logical drives are visible to the operating system as given.
std::string machineWithDrives(bool firstVisible, bool secondVisible, const std::string& system = "")
{
    const auto drive = [](const char* size, bool visible) {
        return std::string(R"({"raid": "1", "size": ")") + size + "\", \"visible\": " + (visible ? "true" : "false") + "}";
    };
    return "{" + system + "\"controllers\": [" +
           controllerJson(0, drive("10 GB", firstVisible) + ", " + drive("20 GB", secondVisible)) + "]}\n";
}

using DeviceList = std::list<ManageableDevice*>;
using Driver = RequestingDevice<DefaultLinuxVorkDriver, ObjectType::none>;

// The driver chained to an x86 operating-system node of its own, as its discoverer.
class DriverOnMachine {
public:
    explicit DriverOnMachine(const std::string& machineJson) : machine(machineJson)
    {
        bool ok = false;
        RequestChainNode::Sp os(new OperatingSystem::X86Kernel26LinuxOs(ok));
        node = new DefaultLinuxVorkDriver(ok, {}, os);
        discoverer = std::make_unique<Driver>(RequestChainNode::Sp(node));
    }
    ~DriverOnMachine()
    {
        for (DeviceList* list : {&controllers, &drives})
            for (ManageableDevice* device : *list)
                delete device;
    }

    DeviceList& discover()
    {
        EXPECT_EQ(discoverer->funcDiscover(ObjectType::hostController, controllers), Result::success);
        return controllers;
    }
    DeviceList& logicalDrives(ManageableDevice* controller)
    {
        EXPECT_EQ(controller->funcDiscover(ObjectType::logicalDisk, drives), Result::success);
        return drives;
    }

    TrsimgrTest::ObservedMachine machine;
    TrsimgrTest::SteppingClock clock;
    TrsimgrTest::ScopedClock scoped{clock};
    DefaultLinuxVorkDriver* node;
    std::unique_ptr<Driver> discoverer;
    DeviceList controllers;
    DeviceList drives;
};

std::string nodeOf(ManageableDevice* drive)
{
    REVEVAD_DRIVE_INFO info{};
    EXPECT_EQ(drive->funcGetObjInfo(0, &info, nullptr), Result::success);
    return std::string(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
}

// A next node that records the PCI address a driver asks it to look up.
struct SlotLookup : RequestChainNode, ReadOp<OperatingSystem::LinuxOsPciAddress, REVEVAD_HOST_DEVICE_INFO> {
    SlotLookup() : RequestChainNode({}, {}) {}
    std::uint32_t read(OperatingSystem::LinuxOsPciAddress* address, REVEVAD_HOST_DEVICE_INFO* info) override
    {
        asked = *address;
        info->slotNumber = 42;
        return Result::success;
    }
    OperatingSystem::LinuxOsPciAddress asked{0xAAAA, 0xAA, 0xAA};
};

} // namespace

TEST(DefaultLinuxVorkDriver, DiscoveryTriesControllerIndexes0To16)
{
    DriverOnMachine on(machineOf(18));
    EXPECT_EQ(on.discover().size(), 17u);
    EXPECT_GT(TrsimgrTest::ObservedHost::count(on.machine.host().lookedUp, "/proc/driver/tvork/tvork16"), 0);
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(on.machine.host().lookedUp, "/proc/driver/tvork/tvork17"), 0);
    EXPECT_EQ(on.machine.host().countRequests(Vork::GET_DRIVER_VERSION), 1);
    EXPECT_EQ(on.controllers.front()->identifier(), "tvork ctrl 0");
    EXPECT_EQ(on.controllers.back()->identifier(), "tvork ctrl 16");
    EXPECT_EQ(on.discoverer->identifier(), "DefaultLinuxVorkDriver");
    EXPECT_EQ(on.discoverer->classType(), ObjectType::hostArray);
    DeviceList nothing;
    EXPECT_EQ(on.discoverer->funcDiscover(ObjectType::logicalDisk, nothing), Result::success);
    EXPECT_TRUE(nothing.empty());
}

TEST(DefaultLinuxVorkDriver, OnlyDrivers24AndFrom266OnReleaseADeletedLogicalDrive)
{
    struct Case {
        const char* version;
        bool released;
    };
    for (const Case& c : {Case{"2.4.0", true}, Case{"2.4.255", true}, Case{"2.5.0", false}, Case{"2.6.5", false},
                          Case{"2.6.6", true}, Case{"3.0.0", true}}) {
        DriverOnMachine on(machineOf(1, std::string(R"("system": {"driverVersion": ")") + c.version + "\"},"));
        ASSERT_EQ(on.discover().size(), 1u) << c.version;
        DeviceList& drives = on.logicalDrives(on.controllers.front());
        ASSERT_EQ(drives.size(), 1u);
        EXPECT_EQ(nodeOf(drives.front()), "/dev/tvork/c0d0") << c.version;
        REVEVAD_DEREG_NEW_DISK record{};
        EXPECT_EQ(drives.front()->funcSetObjInfo(0, &record, nullptr), c.released ? Result::success : Result::commandFailed)
            << c.version;
        EXPECT_EQ(on.machine.fileText().find("\"visible\": false") != std::string::npos, c.released) << c.version;
    }
}

TEST(DefaultLinuxVorkDriver, ControllerRegistrationAsksOnceForEveryDiskTheSystemShowsThenPauses)
{
    struct Case {
        bool firstVisible;
        int requests;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        DriverOnMachine on(machineWithDrives(c.firstVisible, false));
        ASSERT_EQ(on.discover().size(), 1u);
        const std::uint64_t waited = on.clock.waitedMicroseconds();
        REVEVAD_REG_NEW_DISK record{};
        EXPECT_EQ(on.controllers.front()->funcSetObjInfo(0, &record, nullptr), Result::success);
        EXPECT_EQ(on.machine.host().countRequests(Vork::REGISTER_NEW_DISKS), c.requests);
        EXPECT_EQ(on.clock.waitedMicroseconds() - waited, 500000u);
        if (c.requests == 0)
            continue;
        // The second logical drive is the operating system's from now on, also for the next
        // process.
        auto next = on.machine.secondHost();
        struct stat status {};
        EXPECT_EQ(next->stat("/dev/tvork/c0d1", &status), 0);
    }
}

TEST(DefaultLinuxVorkDriver, ALogicalDriveIsRegisteredByItsLunAddress)
{
    DriverOnMachine on(machineWithDrives(true, false));
    ASSERT_EQ(on.discover().size(), 1u);
    DeviceList& drives = on.logicalDrives(on.controllers.front());
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(nodeOf(drives.back()), "");
    std::vector<std::uint8_t> registered;
    on.machine.host().onIoctl = [&](unsigned long request, void* argument) {
        if (request == Vork::REGISTER_DISK)
            registered.assign(static_cast<std::uint8_t*>(argument), static_cast<std::uint8_t*>(argument) + 8);
    };
    REVEVAD_REG_NEW_DISK record{};
    EXPECT_EQ(drives.back()->funcSetObjInfo(0, &record, nullptr), Result::success);
    EXPECT_EQ(registered, (std::vector<std::uint8_t>{1, 0, 0, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(nodeOf(drives.back()), "/dev/tvork/c0d1");
    EXPECT_EQ(on.clock.waitedMicroseconds(), 500000u);
}

TEST(DefaultLinuxVorkDriver, HostDeviceInformationTakesTheSlotAndIdentityFromThePlatform)
{
    DriverOnMachine on(machineOf(1));
    ASSERT_EQ(on.discover().size(), 1u);
    REVEVAD_HOST_DEVICE_INFO host{};
    EXPECT_EQ(on.controllers.front()->funcGetObjInfo(0, &host, nullptr), Result::success);
    EXPECT_EQ(+host.slotNumber, 0);
    EXPECT_EQ(+host.pciBus, 0x10);
    EXPECT_EQ(+host.slotKind, 1u);
    EXPECT_EQ(+host.driverKind, DriverKind::vorkDriver);
    EXPECT_EQ(+host.boardId, 0x0E114070u);
}

TEST(DefaultLinuxVorkDriver, AFailedPciRequestStillAsksTheSlotLookupWithAZeroAddress)
{
    TrsimgrTest::ObservedMachine machine(machineOf(1));
    auto* lookup = new SlotLookup;
    RequestChainNode::Sp next(lookup);
    bool ok = false;
    auto* driver = new DefaultLinuxVorkDriver(ok, {}, next);
    Driver discoverer{RequestChainNode::Sp(driver)};
    DeviceList controllers;
    discoverer.funcDiscover(ObjectType::hostController, controllers);
    ASSERT_EQ(controllers.size(), 1u);
    auto* controller = dynamic_cast<RequestingDevice<Hardware::DefaultHostController, ObjectType::hostController>*>(
        controllers.front());
    ASSERT_NE(controller, nullptr);
    REVEVAD_HOST_DEVICE_INFO host{};
    EXPECT_EQ(driver->read(controller->head(), &host), Result::success);
    EXPECT_EQ(lookup->asked.bus, 0x10);
    EXPECT_EQ(+host.boardId, 0x0E114070u);
    EXPECT_EQ(+host.vendorId, 0x0E11);
    EXPECT_EQ(+host.deviceId, 0x4070);
    machine.host().refused = {Vork::GET_PCI_INFORMATION};
    host = {};
    EXPECT_EQ(driver->read(controller->head(), &host), Result::commandFailed);
    EXPECT_EQ(lookup->asked.domain + lookup->asked.bus + lookup->asked.devfn, 0);
    EXPECT_EQ(+host.slotNumber, 42);
    EXPECT_EQ(+host.slotKind, 0u);
    delete controllers.front();
}

TEST(DefaultLinuxVorkDriver, AControllerWithoutTheDriversPropertyIsNotServed)
{
    TrsimgrTest::ObservedMachine machine(machineOf(1));
    bool ok = false;
    auto* driver = new DefaultLinuxVorkDriver(ok, {}, {});
    const RequestChainNode::Sp held(driver);
    EXPECT_TRUE(ok);
    auto* foreign = new Hardware::DefaultHostController({}, held);
    const RequestChainNode::Sp controller(foreign);
    OpenDumbStruct open;
    CloseDumbStruct close;
    REVEVAD_REG_NEW_DISK registration{};
    REVEVAD_HOST_DEVICE_INFO host{};
    std::string name;
    EXPECT_EQ(driver->write(foreign, &open), Result::notInitialised);
    EXPECT_EQ(driver->write(foreign, &close), Result::notInitialised);
    EXPECT_EQ(driver->write(foreign, &registration), Result::notInitialised);
    EXPECT_EQ(driver->read(static_cast<RequestChainNode*>(foreign), &host), Result::notInitialised);
    EXPECT_EQ(driver->read(foreign, &name), Result::notInitialised);
}

TEST(DefaultLinuxVorkDriver, AnOpenedControllerHoldsItsNodeAndStillAnswers)
{
    DriverOnMachine on(machineOf(1));
    ASSERT_EQ(on.discover().size(), 1u);
    ManageableDevice* controller = on.controllers.front();
    const int before = TrsimgrTest::ObservedHost::count(on.machine.host().opened, "/dev/tvork/c0d0");
    EXPECT_EQ(controller->funcOpenObj(), Result::success);
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(on.machine.host().opened, "/dev/tvork/c0d0"), before + 1);
    REVEVAD_TOLK_REQUEST identify{};
    std::vector<std::uint8_t> data(512, 0);
    identify.command = 0x11;
    identify.dataBuffer = data.data();
    identify.dataLength = 512;
    EXPECT_EQ(controller->funcControlObjInfo(Direction::fromDevice, &identify, nullptr), Result::success);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(controller->funcCloseObj(), Result::success);
}

TEST(DefaultLinuxVorkDriver, ALunRequestGoesToItsUnitThroughItsController)
{
    DriverOnMachine on(machineOf(1));
    ASSERT_EQ(on.discover().size(), 1u);
    auto* controller = dynamic_cast<RequestingDevice<Hardware::DefaultHostController, ObjectType::hostController>*>(
        on.controllers.front());
    ASSERT_NE(controller, nullptr);
    const std::uint8_t address[8] = {0, 0, 0, 0x40};
    Hardware::VorkLun lun(controller->head(), address);
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::vector<std::uint8_t> data(36, 0);
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    request.dataBuffer = data.data();
    request.dataLength = 36;
    ScsiRequestStruct scsi{Direction::fromDevice, &request};
    EXPECT_EQ(on.node->write(&lun, &scsi), Result::success);
    EXPECT_EQ(data[0] & 0x1F, 0); // a disk, not the controller
    Hardware::VorkLun orphan(nullptr, address);
    EXPECT_EQ(on.node->write(&orphan, &scsi), Result::notInitialised);
}
