// The host array controller of the older family and the remote controllers behind it: the
// host-device information, the discovery of remote controllers, the LUN addresses of the
// controller, its remote controllers and their drives, and the remote-device information.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::DefaultRemoteController;

namespace {

using HostChain = ScriptedChain<Hardware::DefaultHostController, ObjectType::hostController>;
using Lun = std::array<std::uint8_t, 8>;

Bytes lunReport(const std::vector<Lun>& luns, std::uint32_t length = 0)
{
    Bytes data(8008, 0);
    putBe32(data, 0, length != 0 ? length : static_cast<std::uint32_t>(luns.size() * 8));
    for (std::size_t i = 0; i < luns.size(); ++i)
        std::copy(luns[i].begin(), luns[i].end(), data.begin() + 8 + static_cast<std::ptrdiff_t>(i * 8));
    return data;
}

// A host controller that lists `remotes` in its physical LUN report and answers INQUIRY at
// each of their LUNs as a storage array controller, identify controller and sense subsystem
// information everywhere, and every other command by `other`.
struct Machine {
    std::vector<Lun> remotes;
    Bytes identify = reply(512, {{0, 1}, {53, 16}, {54, 0x01}});
    std::function<Answer(const Sent&)> other;

    Answer operator()(const Sent& sent) const
    {
        if (sent.legacyOpcode() == 0x11)
            return good(identify);
        if (sent.legacyOpcode() == 0x66) {
            Bytes data = reply(512);
            putText(data, 44, "SERIAL-" + std::to_string(sent.lun[3]));
            return good(data);
        }
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3)
            return good(lunReport(remotes));
        if (!sent.isLegacy() && sent.cdb[0] == 0x12)
            return good(inquiryData(0x0C, "TARSEL", "Remote " + std::to_string(sent.lun[3])));
        return other ? other(sent) : good(reply(sent.dataLength));
    }
};

// A carrier of controller requests that answers every one with zeros, and nothing else.
struct ZerosCarrier : RequestChainNode, WriteOp<Hardware::VorkLun, ScsiRequestStruct> {
    ZerosCarrier() : RequestChainNode({}, {}) {}
    std::uint32_t write(Hardware::VorkLun*, ScsiRequestStruct* request) override
    {
        std::memset(request->request->dataBuffer, 0, request->request->dataLength);
        return Result::success;
    }
};

REVEVAD_SCSI_REQUEST testUnitReady(Bytes& cdb)
{
    cdb = {0, 0, 0, 0, 0, 0};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = 6;
    return request;
}

// The LUN a SCSI request of `device` went to.
Lun lunOfScsiRequest(ManageableDevice& device, ScriptedDriver& driver)
{
    Bytes cdb;
    REVEVAD_SCSI_REQUEST request = testUnitReady(cdb);
    EXPECT_EQ(device.funcControlObjInfo(1, &request, nullptr), Result::success);
    return driver.sent.back().lun;
}

} // namespace

TEST(HostController, HostDeviceInformationComesFromTheControllerThenTheDriver)
{
    struct Case {
        std::uint8_t flags187, slot189;
        bool senseGood;
        std::uint16_t slot;
        std::string serial;
    };
    const Case cases[] = {
        {0x00, 5, true, 5, "CTRL-SERIAL-NUMBER-01"},
        {0x04, 5, true, 0, "CTRL-SERIAL-NUMBER-01"},
        {0x00, 255, true, 255, "CTRL-SERIAL-NUMBER-01"},
        {0x00, 3, false, 3, "2.14"},
    };
    for (const Case& c : cases) {
        HostChain chain([&](const Sent& sent) {
            if (sent.legacyOpcode() == 0x11) {
                Bytes data = reply(512, {{9, 1}, {10, 2}, {11, 30}, {12, 255}, {187, c.flags187}, {189, c.slot189}});
                putText(data, 5, "2.14");
                return good(data);
            }
            Bytes data = reply(512);
            putText(data, 44, "CTRL-SERIAL-NUMBER-01");
            return c.senseGood ? good(data) : failed();
        }, noProperty);
        REVEVAD_HOST_DEVICE_INFO host{};
        EXPECT_EQ(info(chain.device, host), Result::success);
        EXPECT_EQ(+host.busType, 2u);
        EXPECT_EQ(+host.classCode, 0x18000u);
        EXPECT_EQ(+host.slotNumber, c.slot);
        EXPECT_EQ(std::string(host.serialNumber), c.serial);
        EXPECT_EQ(std::string(host.optionRomVersion), "1 2 30 255");
        // The driver completed the record it was given for this node.
        EXPECT_EQ(+host.pciBus, 0x42);
        EXPECT_EQ(chain.driverNode->hostInfoAskedFor, chain.head);
        EXPECT_EQ(chain.driverNode->legacy(0x66).at(0).dataLength, 512u);
    }
}

TEST(HostController, HostDeviceInformationFailsWithTheControllerOrTheDriver)
{
    HostChain failing([](const Sent&) { return failed(); }, noProperty);
    REVEVAD_HOST_DEVICE_INFO host;
    std::memset(&host, 0x33, sizeof host);
    EXPECT_EQ(info(failing.device, host), Result::commandFailed);
    EXPECT_EQ(+host.busType, 0x33333333u);
    EXPECT_EQ(failing.driverNode->hostInfoAskedFor, nullptr);

    HostChain chain(Machine(), noProperty);
    chain.driverNode->hostInfoResult = Result::commandFailed;
    EXPECT_EQ(info(chain.device, host), Result::commandFailed);
    EXPECT_EQ(+host.busType, 2u);

    // When no later node completes the record, the controller's fields stay written.
    std::memset(&host, 0x33, sizeof host);
    const RequestChainNode::Sp carrier(new ZerosCarrier);
    const RequestChainNode::Sp head(new Hardware::DefaultHostController(noProperty, carrier));
    RequestingDevice<Hardware::DefaultHostController, ObjectType::hostController> device(head);
    EXPECT_EQ(info(device, host), Result::notSupported);
    EXPECT_EQ(+host.busType, 2u);
    EXPECT_EQ(+host.slotNumber, 0);
}

TEST(HostController, RemoteControllersAreTheLunsThatAnswerAsArrayControllers)
{
    struct Case {
        std::vector<Lun> luns;
        std::uint32_t length;
        std::uint16_t commandStatus;
        std::uint8_t senseKey;
        std::vector<std::string> found;
    };
    const Lun first{0, 0, 0, 1, 0, 0, 0, 1};
    const Lun second{0, 0, 0, 2, 0, 0, 0, 1};
    const Lun third{0x0F, 0, 0, 3, 0, 0, 0, 1};
    const Lun disk{0, 0, 0, 0xC0, 0, 0, 4, 1};
    const Case cases[] = {
        {{first, disk, third}, 0, 0, 0, {"rctrl 1000000 1000001", "rctrl 300000f 3000010"}},
        {{first, second}, 0, 2, 0, {"rctrl 1000000 1000001", "rctrl 2000000 2000001"}},
        {{first, second}, 0, 3, 0, {}},
        {{first, second}, 0, 0, 0x70, {}},
        {{first, second}, 12, 0, 0, {"rctrl 1000000 1000001"}},
        {{}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.remotes = c.luns;
        HostChain chain([&](const Sent& sent) {
            if (!sent.isLegacy() && sent.cdb[0] == 0xC3) {
                Answer answer = good(lunReport(c.luns, c.length));
                answer.commandStatus = c.commandStatus;
                answer.sense = {c.senseKey};
                return answer;
            }
            if (!sent.isLegacy() && sent.cdb[0] == 0x12 && sent.lun == disk)
                return good(inquiryData(0x00, "TARSEL", "DG0300"));
            if (!sent.isLegacy() && sent.cdb[0] == 0x12 && sent.lun == second && c.commandStatus == 0)
                return failed();
            return machine(sent);
        }, noProperty);
        Children children;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::remoteDevice, children.list), Result::success);
        EXPECT_EQ(children.identifiers(), c.found);
        const Sent report = chain.driverNode->scsi(0xC3).at(0);
        EXPECT_EQ(report.cdb, (Bytes{0xC3, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x48, 0, 0}));
        EXPECT_EQ(report.dataLength, 8008u);
        EXPECT_EQ(report.senseLength, 17u);
        EXPECT_EQ(report.lun, Lun{});
        for (ManageableDevice* remote : children.list)
            EXPECT_EQ(remote->objectType(), ObjectType::remoteDevice);
    }
}

TEST(HostController, AtMostAThousandEntriesAreExamined)
{
    std::vector<Lun> luns;
    for (unsigned i = 0; i < 1000; ++i)
        luns.push_back(Lun{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0, 1, 0, 0, 0, 1});
    Machine machine;
    HostChain chain([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3)
            return good(lunReport(luns, 8016));
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
    EXPECT_EQ(children.list.size(), 1000u);
    EXPECT_EQ(chain.driverNode->scsi(0x12).size(), 1000u);
}

TEST(HostController, InquiryQualifierBitsAreIgnored)
{
    Machine machine;
    machine.remotes = {Lun{0, 0, 0, 1, 0, 0, 0, 1}};
    HostChain chain([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0x12)
            return good(inquiryData(0x2C, "TARSEL", "Remote"));
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
    EXPECT_EQ(children.list.size(), 1u);
}

TEST(HostController, RemoteControllersAnswerTheirAddressAndIdentifierThroughTheHost)
{
    struct Case {
        Lun lun;
        std::string identifier;
        std::uint8_t port;
        std::uint8_t target, scsiLun;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 1}, "rctrl 1 2", 255, 0, 0},
        {{0, 1, 0, 1, 0, 0, 3, 0}, "rctrl 1000100 1000101", 0, 3, 255},
        {{0x0F, 0, 0, 0x25, 0, 0, 9, 2}, "rctrl 2500000f 25000010", 4, 9, 1},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.remotes = {c.lun};
        HostChain chain(machine, noProperty);
        Children children;
        chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
        ASSERT_EQ(children.list.size(), 1u);
        ManageableDevice& remote = children[0];
        EXPECT_EQ(remote.identifier(), c.identifier);
        REVEVAD_SCSI_ADDRESSING_INFO address{};
        EXPECT_EQ(info(remote, address), Result::success);
        EXPECT_EQ(+address.bus, 0);
        EXPECT_EQ(+address.target, c.target);
        EXPECT_EQ(+address.lun, c.scsiLun);
        REVEVAD_REMOTE_DEVICE_INFO record;
        std::memset(&record, 0x77, sizeof record);
        EXPECT_EQ(info(remote, record), Result::success);
        EXPECT_EQ(+record.deviceType, 12);
        EXPECT_EQ(+record.busType, 3);
        EXPECT_EQ(std::string(record.vendorId, 8), "TARSEL  ");
        EXPECT_EQ(std::string(record.productId, 16), ("Remote " + std::to_string(c.lun[3])).append(16 - 7 - std::to_string(c.lun[3]).size(), ' '));
        EXPECT_EQ(+record.port, c.port);
        EXPECT_EQ(+record.reserved33, 0);
        EXPECT_EQ(std::string(record.serialNumber), "SERIAL-" + std::to_string(c.lun[3]));
        EXPECT_EQ(Lun(std::to_array(record.lunAddress)), c.lun);
        EXPECT_EQ(Bytes(record.reserved27, record.reserved27 + 5), Bytes(5, 0x77));
        EXPECT_EQ(Bytes(record.reserved74, record.reserved74 + 2), Bytes(2, 0x77));
        // Its own requests reach it at its LUN.
        EXPECT_EQ(lunOfScsiRequest(remote, *chain.driverNode), c.lun);
    }
}

TEST(HostController, ARemoteControllerThatFailsItsCommandsReportsWhatItGot)
{
    const Lun lun{0, 0, 0, 2, 0, 0, 0, 1};
    bool senseAnswers = true;
    Machine machine;
    machine.remotes = {lun};
    int inquiries = 0;
    HostChain chain([&](const Sent& sent) {
        if (sent.lun == lun && sent.legacyOpcode() == 0x66 && !senseAnswers)
            return failed();
        if (sent.lun == lun && !sent.isLegacy() && sent.cdb[0] == 0x12 && ++inquiries > 1)
            return failed();
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
    ASSERT_EQ(children.list.size(), 1u);
    REVEVAD_REMOTE_DEVICE_INFO record;
    std::memset(&record, 0x77, sizeof record);
    EXPECT_EQ(info(children[0], record), Result::commandFailed);
    EXPECT_EQ(+record.deviceType, 12);
    EXPECT_EQ(std::string(record.serialNumber), "SERIAL-2");
    EXPECT_EQ(std::string(record.productId, 16), std::string(16, '\x77'));
    EXPECT_EQ(+record.port, 1);
    EXPECT_EQ(+record.lunAddress[3], 2);

    senseAnswers = false;
    REVEVAD_REMOTE_DEVICE_INFO untouched;
    std::memset(&untouched, 0x77, sizeof untouched);
    record = untouched;
    EXPECT_EQ(info(children[0], record), Result::commandFailed);
    EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);
}

TEST(HostController, LunAddressesOfTheControllerItsRemoteControllersAndTheirDrives)
{
    const Lun remoteLun{0x10, 0, 0, 0x05, 0, 0, 0x03, 0x01};
    Machine machine;
    machine.remotes = {remoteLun};
    machine.identify = reply(512, {{0, 1}, {53, 16}, {54, 0x10}, {86, 0x10}});
    machine.other = [](const Sent& sent) {
        if (sent.legacyOpcode() == 0x10) {
            const unsigned unit = LegacyCdb(sent).unit;
            return good(reply(512, {{2, static_cast<std::uint8_t>(unit == 0x02 ? 1 : 0)}}));
        }
        if (sent.legacyOpcode() == 0x92)
            return good(reply(802, {{280, 1}}));
        return good(reply(sent.dataLength));
    };
    // Logical drive 2 is the only one: its number is 0x02 on the host and behind the remote.
    machine.identify[0] = 1;
    HostChain chain(machine, noProperty);
    EXPECT_EQ(lunOfScsiRequest(chain.device, *chain.driverNode), Lun{});

    Children remotes;
    chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list);
    ASSERT_EQ(remotes.list.size(), 1u);
    struct Case {
        ManageableDevice* parent;
        std::uint32_t type;
        Lun lun;
    };
    const Case cases[] = {
        {&chain.device, ObjectType::logicalDisk, {0x02, 0, 0, 0x40, 0, 0, 0, 0}},
        {&chain.device, ObjectType::physicalDisk, {0, 0, 0, 0xC0, 0, 0, 4, 1}},
        {&chain.device, ObjectType::tape, {0, 0, 0, 0, 0, 0, 4, 1}},
        {&remotes[0], ObjectType::logicalDisk, {0x02, 0, 0x05, 0x40, 0, 0, 0x03, 0x01}},
        {&remotes[0], ObjectType::physicalDisk, {0x10, 0, 0, 0xC5, 0, 0, 4, 1}},
        {&remotes[0], ObjectType::tape, {0x10, 0, 0, 0x05, 0, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        Children drives;
        c.parent->funcDiscover(c.type, drives.list);
        ASSERT_EQ(drives.list.size(), 1u) << c.type;
        EXPECT_EQ(lunOfScsiRequest(drives[0], *chain.driverNode), c.lun) << c.type << " of " << c.parent->identifier();
    }
}

TEST(HostController, ALogicalDriveNumberFillsTwoLunBytes)
{
    const RequestChainNode::Sp driver(new ScriptedDriver({}));
    const RequestChainNode::Sp host(new Hardware::DefaultHostController(noProperty, driver));
    const std::uint8_t identifier[16] = {};
    const RequestChainNode::Sp drive(new Hardware::DefaultLogicalDrive({}, host, 0x0102, identifier, false, nullptr, nullptr, nullptr));
    Hardware::VorkLun lun;
    auto* controller = dynamic_cast<Hardware::DefaultHostController*>(host.get());
    EXPECT_EQ(controller->read(dynamic_cast<Hardware::DefaultLogicalDrive*>(drive.get()), &lun), Result::success);
    EXPECT_EQ(Lun(std::to_array(lun.address)), (Lun{0x02, 0x01, 0, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(lun.owner, controller);
}

TEST(HostController, PassthroughRequestsGoToTheirTargetAddress)
{
    HostChain chain(Machine(), noProperty);
    Bytes cdb;
    REVEVAD_PASSTHRU_REQUEST request{};
    const Lun target{0, 0, 0, 0x40, 0, 0, 0, 0};
    std::copy(target.begin(), target.end(), request.targetAddress);
    request.scsiRequest = testUnitReady(cdb);
    EXPECT_EQ(chain.device.funcControlObjInfo(3, &request, nullptr), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().lun, target);
    EXPECT_EQ(chain.driverNode->sent.back().direction, 3u);
    EXPECT_EQ(chain.driverNode->sent.back().cdb, cdb);
}

TEST(HostController, WithoutADriverNothingIsForwarded)
{
    const RequestChainNode::Sp alone(new Hardware::DefaultHostController(noProperty, {}));
    RequestingDevice<Hardware::DefaultHostController, ObjectType::hostController> device(alone);
    Bytes cdb;
    REVEVAD_SCSI_REQUEST request = testUnitReady(cdb);
    EXPECT_EQ(device.funcControlObjInfo(1, &request, nullptr), Result::notSupported);
    EXPECT_FALSE(dynamic_cast<Hardware::DefaultHostController*>(alone.get())->isTOLK());
    Children children;
    EXPECT_EQ(device.funcDiscover(ObjectType::remoteDevice, children.list), Result::success);
    EXPECT_EQ(device.funcDiscover(ObjectType::diskExtent, children.list), Result::success);
    EXPECT_TRUE(children.list.empty());
}
