// The Fibre Channel remote controller: its remote controllers behind the 0xC5 wrapper, the
// Fibre Channel LUNs of its drives and its remote-device information.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"
#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "platform/ProductCatalog.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::DefaultFibreRemoteController;

namespace {

using Lun = std::array<std::uint8_t, 8>;

std::string product(std::size_t entry)
{
    return std::string(ProductCatalog::fibreChannelProducts[entry]);
}

// A Fibre Channel target: what its INQUIRY reports, which positions behind it answer with
// which product, and its legacy command replies.
struct FibreTarget {
    std::string ownProduct = product(1);
    std::map<std::uint8_t, std::string> positions = {{0x90, product(2)}, {0xE0, product(3)}};
    Bytes identify = reply(512, {{53, 16}, {54, 0x00}, {0, 1}});
    bool senseAnswers = true;
    bool inquiryAnswers = true;
    std::function<Answer(const Sent&)> other;

    Answer operator()(const Sent& sent) const
    {
        if (!sent.cdb.empty() && sent.cdb[0] == 0xC5) {
            const auto found = positions.find(sent.cdb[1]);
            if (found == positions.end())
                return failed();
            if (sent.cdb[3] == 0x12)
                return good(inquiryData(0x0C, "TARSEL", found->second));
            return good(reply(std::max<std::uint32_t>(sent.dataLength, 1), {{0, sent.cdb[1]}}));
        }
        if (sent.legacyOpcode() == 0x11)
            return good(identify);
        if (sent.legacyOpcode() == 0x66) {
            Bytes data = reply(512);
            putText(data, 44, "FIBRE-SERIAL-NUMBER-0123456789AB");
            return senseAnswers ? good(data) : failed();
        }
        if (!sent.isLegacy() && sent.cdb[0] == 0x12)
            return inquiryAnswers ? good(inquiryData(0x0C, "TARSEL", ownProduct)) : failed();
        return other ? other(sent) : good(reply(sent.dataLength));
    }
};

// The Fibre Channel driver, the adapter port above it and the remote controller below.
struct FibreChain {
    explicit FibreChain(Script script)
        : driverNode(new ScriptedDriver(std::move(script))), driver(driverNode),
          adapter(new Hardware::DefaultPelskHba(noProperty, driver)),
          head(new DefaultFibreRemoteController(noProperty, adapter)), device(RequestChainNode::Sp(head))
    {
    }

    ScriptedDriver* driverNode;
    RequestChainNode::Sp driver;
    RequestChainNode::Sp adapter;
    DefaultFibreRemoteController* head;
    RequestingDevice<DefaultFibreRemoteController, ObjectType::remoteDevice> device;
};

std::uint32_t testUnitReady(ManageableDevice& device)
{
    std::uint8_t cdb[6] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    return device.funcControlObjInfo(1, &request, nullptr);
}

} // namespace

TEST(FibreRemoteController, RemoteControllersAnswerAtTheirPositionsBehindIt)
{
    FibreChain chain{FibreTarget()};
    Children remotes;
    EXPECT_EQ(chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list), Result::success);
    EXPECT_EQ(remotes.identifiers(), (std::vector<std::string>{"rctrl 0 1", "rctrl 3 0"}));
    std::vector<std::uint8_t> asked;
    for (const Sent& sent : chain.driverNode->scsi(0xC5)) {
        asked.push_back(sent.cdb[1]);
        EXPECT_EQ(sent.via, Via::fibreLun);
        EXPECT_EQ(sent.lun, Lun{});
    }
    EXPECT_EQ(asked, (std::vector<std::uint8_t>{0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}));
    EXPECT_EQ(chain.driverNode->scsi(0xC5).at(1).cdb,
              (Bytes{0xC5, 0x90, 0x00, 0x12, 0x00, 0x00, 0x00, 0x24, 0x00, 0, 0, 0, 0, 0, 0, 0}));
    auto& first = dynamic_cast<RequestingDevice<Hardware::DefaultRemoteController, ObjectType::remoteDevice>&>(remotes[0]);
    EXPECT_EQ(first.head()->productId(), product(2));
    EXPECT_EQ(remotes[1].objectType(), ObjectType::remoteDevice);
}

TEST(FibreRemoteController, OnlyTheListedControllersAreLookedBehind)
{
    struct Case {
        std::string own;
        bool answers;
    };
    for (const Case& c : {Case{product(2), true}, Case{"Beltorn", true}, Case{product(1), false}}) {
        FibreTarget target;
        target.ownProduct = c.own;
        target.inquiryAnswers = c.answers;
        FibreChain chain(target);
        Children remotes;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list), Result::success);
        EXPECT_TRUE(remotes.list.empty());
        EXPECT_TRUE(chain.driverNode->scsi(0xC5).empty());
    }
}

TEST(FibreRemoteController, ARemoteControllersCommandsTravelInTheWrapper)
{
    FibreChain chain{FibreTarget()};
    Children remotes;
    chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list);
    ASSERT_EQ(remotes.list.size(), 2u);
    ManageableDevice& remote = remotes[1];
    EXPECT_EQ(testUnitReady(remote), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().cdb, (Bytes{0xC5, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::uint8_t data[512] = {};
    REVEVAD_TOLK_REQUEST legacy{};
    legacy.command = 0x11;
    legacy.dataBuffer = data;
    legacy.dataLength = sizeof data;
    EXPECT_EQ(remote.funcControlObjInfo(1, &legacy, nullptr), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().cdb, (Bytes{0xC5, 0xE0, 0, 0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0, 0, 0, 0}));
    EXPECT_EQ(+data[0], 0xE0);
    // Under a Fibre Channel controller a remote controller has no SCSI address.
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    EXPECT_EQ(info(remote, address), Result::notSupported);
    REVEVAD_REMOTE_DEVICE_INFO record;
    std::memset(&record, 0x5E, sizeof record);
    EXPECT_EQ(info(remote, record), Result::success);
    EXPECT_EQ(std::string(record.productId, 16), product(3));
    // Its port and LUN are left as they were: no node under it writes an address part.
    EXPECT_EQ(+record.port, 0x5E);
    EXPECT_EQ(+record.lunAddress[0], 0x5E);
}

TEST(FibreRemoteController, DrivesAreAddressedAsFibreChannelLuns)
{
    FibreTarget target;
    target.identify = reply(512, {{0, 2}, {53, 16}, {54 + 0x13 / 8, 1 << (0x13 % 8)}});
    target.other = [](const Sent& sent) {
        if (sent.legacyOpcode() == 0x10) {
            const unsigned unit = LegacyCdb(sent).unit;
            return good(reply(512, {{2, static_cast<std::uint8_t>(unit == 0 || unit == 255 ? 1 : 0)}}));
        }
        if (sent.legacyOpcode() == 0x15)
            return failed();
        return good(reply(sent.dataLength));
    };
    FibreChain chain(target);
    Children logical;
    Children physical;
    chain.device.funcDiscover(ObjectType::logicalDisk, logical.list);
    chain.device.funcDiscover(ObjectType::physicalDisk, physical.list);
    ASSERT_EQ(logical.list.size(), 2u);
    ASSERT_EQ(physical.list.size(), 1u);
    // The controller's own requests go to LUN 0 (the driver answers those of its device).
    std::uint8_t cdb[6] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    EXPECT_EQ(chain.head->funcControlObjInfo(1, &request, nullptr), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().lun, Lun{});
    EXPECT_EQ(testUnitReady(chain.device), Result::notSupported);
    const std::pair<ManageableDevice*, Lun> cases[] = {
        {&logical[0], Lun{0, 1, 0, 0, 0, 0, 0, 0}},
        {&logical[1], Lun{0, 0, 0, 0, 0, 0, 0, 0}},
        {&physical[0], Lun{2, 3, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [device, lun] : cases) {
        EXPECT_EQ(testUnitReady(*device), Result::success) << device->identifier();
        EXPECT_EQ(chain.driverNode->sent.back().lun, lun) << device->identifier();
        EXPECT_EQ(chain.driverNode->sent.back().via, Via::fibreLun);
        EXPECT_EQ(chain.driverNode->sent.back().owner, chain.head);
    }
    REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
    EXPECT_EQ(info(chain.device, address), Result::success);
    EXPECT_EQ(+address.bus + address.target + address.lun, 0);
}

TEST(FibreRemoteController, TheDrivesOfARemoteControllerBehindItAreNotAddressedHere)
{
    FibreChain chain{FibreTarget()};
    Children remotes;
    chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list);
    auto& remote = dynamic_cast<RequestingDevice<Hardware::DefaultRemoteController, ObjectType::remoteDevice>&>(remotes[0]);
    const std::uint8_t identifier[16] = {};
    const RequestChainNode::Sp drive(new Hardware::DefaultLogicalDrive({}, remote.head()->self(), 0, identifier, false, nullptr, nullptr, nullptr));
    RequestingDevice<Hardware::DefaultLogicalDrive, ObjectType::logicalDisk> device(drive);
    const std::size_t sent = chain.driverNode->sent.size();
    EXPECT_EQ(testUnitReady(device), Result::notSupported);
    EXPECT_EQ(chain.driverNode->sent.size(), sent);
    Hardware::FibreLun lun;
    EXPECT_EQ(chain.head->read(dynamic_cast<Hardware::DefaultLogicalDrive*>(drive.get()), &lun), Result::notSupported);
}

TEST(FibreRemoteController, RemoteDeviceInformationCarriesTheFibreChannelPort)
{
    struct Case {
        bool sense, inquiry;
        std::uint32_t result;
    };
    for (const Case& c : {Case{true, true, Result::success}, Case{true, false, Result::commandFailed},
                          Case{false, true, Result::commandFailed}}) {
        FibreTarget target;
        target.senseAnswers = c.sense;
        target.inquiryAnswers = c.inquiry;
        FibreChain chain(target);
        REVEVAD_REMOTE_DEVICE_INFO record;
        std::memset(&record, 0x5E, sizeof record);
        EXPECT_EQ(info(chain.device, record), c.result);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        // The port record of the driver lies at offsets 32 to 55.
        EXPECT_EQ(+bytes[32], 0xF1);
        EXPECT_EQ(+bytes[48], 1);
        EXPECT_EQ(+bytes[55], 0xF1);
        EXPECT_EQ(+record.busType, c.sense ? 4 : 0x5E);
        EXPECT_EQ(std::string(record.serialNumber + 22, 10), c.sense ? "23456789AB" : std::string(10, '\x5E'));
        EXPECT_EQ(std::string(record.productId, 16), c.sense && c.inquiry ? product(1) : std::string(16, '\x5E'));
        EXPECT_EQ(Bytes(record.lunAddress, record.lunAddress + 8), Bytes(8, 0x5E));
    }
}

TEST(FibreRemoteController, OtherChildTypesAreTheBases)
{
    FibreChain chain{FibreTarget()};
    Children children;
    EXPECT_EQ(chain.device.funcDiscover(ObjectType::diskExtent, children.list), Result::notSupported);
    const RequestChainNode::Sp fibreSwitch(new Hardware::DefaultFibreSwitch(noProperty, chain.adapter));
    RequestingDevice<Hardware::DefaultFibreSwitch, ObjectType::remoteDevice> device(fibreSwitch);
    EXPECT_EQ(device.objectType(), ObjectType::remoteDevice);
    REVEVAD_PRESENCE_INFO presence{1};
    // The switch answers nothing itself; its adapter port says present.
    EXPECT_EQ(info(device, presence), Result::notSupported);
}
