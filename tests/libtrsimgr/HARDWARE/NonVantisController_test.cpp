// The non-array host adapter and its drives: identifier, host record, drive discovery, SCSI
// requests through the driver with the drive type kept, and no legacy commands.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/HARDWARE/NonVantisController.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::DefaultNonVantisController;
using Hardware::NonVantisDriveDescription;

namespace {

// An adapter as the driver builds it: its node over the driver, its drives' descriptions,
// its self reference set, wrapped by the factory.
struct Adapter {
    Adapter(std::uint16_t host, std::vector<std::string> nodes, Script script = {})
        : driverNode(new ScriptedDriver(std::move(script))), driver(driverNode),
          controller(new DefaultNonVantisController(noProperty, driver, host)), node(controller)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            controller->addDriveDescription(
                boost::shared_ptr<NonVantisDriveDescription>(new NonVantisDriveDescription(static_cast<std::uint16_t>(i), nodes[i])));
        device.reset(Hardware::HostControllerFactory::instance().createHba(node));
    }

    ScriptedDriver* driverNode;
    RequestChainNode::Sp driver;
    DefaultNonVantisController* controller;
    RequestChainNode::Sp node;
    std::unique_ptr<ManageableDevice> device;
};

REVEVAD_SCSI_REQUEST inquiryRequest(Bytes& cdb, Bytes& data)
{
    cdb = {0x12, 0, 0, 0, 36, 0};
    data.assign(36, 0);
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = 6;
    request.dataBuffer = data.data();
    request.dataLength = 36;
    return request;
}

} // namespace

TEST(NonVantisController, TheAdapterAnswersItsIdentifierAndAFixedHostRecord)
{
    Adapter third(3, {"/dev/sg1"});
    Adapter other(7, {});
    EXPECT_EQ(third.device->identifier(), "Non Vantis Ctrl: SCSI3");
    EXPECT_EQ(third.device->objectType(), ObjectType::nonVantisController);
    EXPECT_EQ(third.controller->hasDrives(), 1);
    EXPECT_EQ(other.controller->hasDrives(), 0);
    EXPECT_EQ(third.controller->hostNumber(), 3);
    REVEVAD_HOST_DEVICE_INFO a;
    REVEVAD_HOST_DEVICE_INFO b;
    std::memset(&a, 0x44, sizeof a);
    std::memset(&b, 0x55, sizeof b);
    std::uint32_t size = sizeof a;
    EXPECT_EQ(third.device->funcGetObjInfo(0, &a, &size), Result::success);
    EXPECT_EQ(other.device->funcGetObjInfo(0, &b, &size), Result::success);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(+a.busType, 2u);
    EXPECT_EQ(+a.slotKind, 1u);
    EXPECT_EQ(+a.slotNumber, 0);
    EXPECT_EQ(+a.vendorId, 0xD00D);
    EXPECT_EQ(+a.deviceId, 0xDEAD);
    EXPECT_EQ(+a.classCode, 0x018000u);
    EXPECT_EQ(+a.boardId, 0xD00DDEADu);
    EXPECT_EQ(+a.pciDomain, 0);
    EXPECT_EQ(+a.pciBus, 0xFF);
    EXPECT_EQ(+a.pciDevice, 0xFF);
    EXPECT_EQ(+a.pciFunction, 0xFF);
    EXPECT_EQ(+a.bladeSlot, 255u);
    EXPECT_EQ(+a.driverKind, 0u);
    EXPECT_EQ(std::string(a.serialNumber), "");
}

TEST(NonVantisController, EachDiscoveryMakesNewDrivesOverTheSameDescriptions)
{
    Adapter adapter(0, {"/dev/sg2", "/dev/sg3", "/dev/sg4"});
    auto first = std::make_unique<Children>();
    EXPECT_EQ(adapter.device->funcDiscover(ObjectType::nonVantisPhysicalDisk, first->list), Result::success);
    EXPECT_EQ(first->identifiers(), (std::vector<std::string>{"pdrive 0", "pdrive 1", "pdrive 2"}));
    for (ManageableDevice* drive : first->list)
        EXPECT_EQ(drive->objectType(), ObjectType::nonVantisPhysicalDisk);
    first.reset();
    Children second;
    EXPECT_EQ(adapter.device->funcDiscover(ObjectType::nonVantisPhysicalDisk, second.list), Result::success);
    ASSERT_EQ(second.list.size(), 3u);
    auto* drive = dynamic_cast<RequestingDevice<Hardware::DefaultNonVantisPhysicalDrive, ObjectType::nonVantisPhysicalDisk>&>(second[2]).head();
    EXPECT_EQ(drive->deviceNode(), "/dev/sg4");
    EXPECT_EQ(drive->tryGetExternalPropertyInChain<NonVantisDriveDescription>()->driveIndex, 2);
    for (std::uint32_t type : {ObjectType::physicalDisk, ObjectType::logicalDisk, ObjectType::tape}) {
        Children none;
        EXPECT_EQ(adapter.device->funcDiscover(type, none.list), Result::notSupported);
        EXPECT_TRUE(none.list.empty());
    }
    Adapter empty(1, {});
    Children none;
    EXPECT_EQ(empty.device->funcDiscover(ObjectType::nonVantisPhysicalDisk, none.list), Result::success);
    EXPECT_TRUE(none.list.empty());
}

TEST(NonVantisController, SCSIRequestsReachTheDriveThroughTheDriverWhichKeepsItsType)
{
    std::vector<std::uint32_t> typesSeen;
    Adapter adapter(2, {"/dev/sg7"}, [&](const Sent& sent) {
        typesSeen.push_back(sent.driveType);
        Answer answer = good(inquiryData(0, "ATA", "MB1000"));
        answer.driveType = sent.driveType == 0 ? 2 : sent.driveType;
        answer.scsiStatus = 0;
        return answer;
    });
    Children drives;
    adapter.device->funcDiscover(ObjectType::nonVantisPhysicalDisk, drives.list);
    ASSERT_EQ(drives.list.size(), 1u);
    Bytes cdb;
    Bytes data;
    for (int i = 0; i < 2; ++i) {
        REVEVAD_SCSI_REQUEST request = inquiryRequest(cdb, data);
        EXPECT_EQ(drives[0].funcControlObjInfo(1, &request, nullptr), Result::success);
        EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 11), "ATA");
    }
    EXPECT_EQ(typesSeen, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(adapter.driverNode->sent.at(0).deviceNode, "/dev/sg7");
    EXPECT_EQ(adapter.driverNode->sent.at(0).via, Via::nonArrayDrive);
}

TEST(NonVantisController, WithoutADriverADriveRequestIsNotSupported)
{
    auto* controller = new DefaultNonVantisController(noProperty, {}, 0);
    const RequestChainNode::Sp node(controller);
    controller->addDriveDescription(boost::shared_ptr<NonVantisDriveDescription>(new NonVantisDriveDescription(0, "/dev/sg0")));
    const std::unique_ptr<ManageableDevice> device(Hardware::HostControllerFactory::instance().createHba(node));
    Children drives;
    device->funcDiscover(ObjectType::nonVantisPhysicalDisk, drives.list);
    Bytes cdb;
    Bytes data;
    REVEVAD_SCSI_REQUEST request = inquiryRequest(cdb, data);
    EXPECT_EQ(drives[0].funcControlObjInfo(1, &request, nullptr), Result::notSupported);
}

TEST(NonVantisController, LegacyCommandsAreNotSupportedAndTouchNothing)
{
    Adapter adapter(0, {"/dev/sg1"}, [](const Sent&) { return good(Bytes(512, 0xEE)); });
    std::uint8_t data[512];
    std::memset(data, 0x3C, sizeof data);
    REVEVAD_TOLK_REQUEST request{};
    request.command = 0x11;
    request.dataBuffer = data;
    request.dataLength = sizeof data;
    request.scsiStatus = 0;
    EXPECT_EQ(adapter.device->funcControlObjInfo(1, &request, nullptr), Result::notSupported);
    EXPECT_EQ(+request.scsiStatus, 0);
    EXPECT_EQ(+request.commandStatus, 0);
    EXPECT_EQ(Bytes(data, data + sizeof data), Bytes(512, 0x3C));
    EXPECT_TRUE(adapter.driverNode->sent.empty());
    // So no command answers for the adapter's presence either.
    REVEVAD_PRESENCE_INFO presence{0};
    std::uint32_t size = sizeof presence;
    EXPECT_EQ(adapter.device->funcGetObjInfo(0, &presence, &size), Result::success);
    EXPECT_EQ(+presence.absent, 1);
    REVEVAD_SCSI_REQUEST scsi{};
    EXPECT_EQ(adapter.device->funcControlObjInfo(1, &scsi, nullptr), Result::notSupported);
}
