// The plain SAS/SATA adapter driver over simulated machines: the adapters of the SCSI hosts
// (not those of the array-controller drivers) with their PCI identity and direct-access disks,
// the disks' types, SCSI requests (a SATA disk's ATA command as ATA PASS-THROUGH), and the
// controller name from the driver's own adapter property.
#include <cstring>
#include <string>
#include <vector>

#include <scsi/sg.h>

#include <gtest/gtest.h>

#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxNonVantis.h"
#include "standins/DriverOnMachine.h"
#include "support/AdapterMachine.h"

using namespace ReveVad;

namespace {

// A link read leaves the rest of the caller's buffer as it was: filled with junk here.
class JunkAfterLinks : public TrsimgrTest::ObservedHost {
public:
    using ObservedHost::ObservedHost;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override
    {
        std::memset(buffer, 'x', size);
        return ObservedHost::readlink(path, buffer, size);
    }
};

template <class Host = TrsimgrTest::ObservedHost>
using NonVantisOn = TrsimgrTest::DriverOnMachine<DefaultLinuxNonVantis, Host>;

// A SCSI-generic controller (its SCSI host 0 runs the array driver "nadr") beside the plain
// adapter of host 1 and the removable medium's host 100.
std::string machineWithArrayHost()
{
    return R"({"controllers": [{"model": "Vantis Bramolen SAS", "family": "sas", "driver": "sg", "slot": 2,
      "serialNumber": "SG01", "firmware": "6.60",
      "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "S1", "model": "TARSEL EG0300"}]}],
    "removableMedia": [{"name": "Stick_A-0:0", "size": "1 GB"}],
    )" + TestSupport::plainAdapter + "}";
}

REVEVAD_NONVT_HOST_DEVICE_INFO hostInfoOf(ManageableDevice* adapter)
{
    REVEVAD_NONVT_HOST_DEVICE_INFO info{};
    EXPECT_EQ(adapter->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

REVEVAD_NONVT_PHYS_DRV_INFO driveInfoOf(ManageableDevice* drive)
{
    REVEVAD_NONVT_PHYS_DRV_INFO info{};
    EXPECT_EQ(drive->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

std::string textOf(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The plain adapter (host 1) of the machine and its disks.
template <class Host>
std::list<ManageableDevice*> disksOfHost1(NonVantisOn<Host>& on)
{
    for (ManageableDevice* adapter : on.discover(ObjectType::nonVantisController)) {
        if (hostInfoOf(adapter).scsiHost == 1)
            return on.children(adapter, ObjectType::nonVantisPhysicalDisk);
    }
    ADD_FAILURE() << "no adapter of host 1";
    return {};
}

} // namespace

TEST(DefaultLinuxNonVantis, FindsTheScsiHostsThatNoArrayDriverRunsWithTheirDirectAccessDisks)
{
    NonVantisOn<> on(machineWithArrayHost());
    EXPECT_EQ(on.discoverer->identifier(), "DefaultLinuxNonVantis");
    EXPECT_EQ(on.discoverer->classType(), ObjectType::nonVantisClass);
    const auto adapters = on.discover(ObjectType::nonVantisController);
    ASSERT_EQ(adapters.size(), 2u);
    const REVEVAD_NONVT_HOST_DEVICE_INFO plain = hostInfoOf(adapters.front());
    EXPECT_EQ(+plain.scsiHost, 1);
    EXPECT_EQ(+plain.pciBus, 5);
    EXPECT_EQ(+plain.pciDevice, 0);
    EXPECT_EQ(+plain.pciFunction, 1);
    EXPECT_EQ(+plain.hostFlags, 7); // the unique id
    EXPECT_EQ(textOf(plain.deviceName, sizeof plain.deviceName), "mpt2sas");
    EXPECT_EQ(textOf(plain.description, sizeof plain.description), "host1");
    EXPECT_EQ(+plain.adapterFlags, 1);
    EXPECT_EQ(+plain.boardId, 0x12345678u);
    EXPECT_EQ(adapters.front()->identifier(), "Non Vantis Ctrl: SCSI1");
    EXPECT_EQ(+hostInfoOf(adapters.back()).scsiHost, 100);

    // 1:0:10:0 comes before 1:0:2:0 in name order; the CD-ROM drive at 1:0:5:0 is no disk.
    const auto disks = on.children(adapters.front(), ObjectType::nonVantisPhysicalDisk);
    ASSERT_EQ(disks.size(), 2u);
    const std::uint8_t targets[] = {10, 2};
    const std::uint8_t types[] = {DefaultLinuxNonVantis::sasDrive, DefaultLinuxNonVantis::sataDrive};
    const char* nodes[] = {"/dev/sdb", "/dev/sdc"}; // after the removable medium's sda
    std::size_t d = 0;
    for (ManageableDevice* disk : disks) {
        const REVEVAD_NONVT_PHYS_DRV_INFO info = driveInfoOf(disk);
        EXPECT_EQ(+info.scsiHost, 1);
        EXPECT_EQ(+info.scsiTarget, targets[d]);
        EXPECT_EQ(+info.driveType, types[d]);
        EXPECT_EQ(textOf(info.deviceName, sizeof info.deviceName), nodes[d]);
        ++d;
    }
    EXPECT_TRUE(on.discover(ObjectType::hostController).empty());
}

TEST(DefaultLinuxNonVantis, AnAdapterLinkIsTakenToTheLengthTheReadReturned)
{
    NonVantisOn<JunkAfterLinks> on(TestSupport::smallMachine("," + TestSupport::plainAdapter));
    const auto adapters = on.discover(ObjectType::nonVantisController);
    ASSERT_FALSE(adapters.empty());
    const REVEVAD_NONVT_HOST_DEVICE_INFO plain = hostInfoOf(adapters.front());
    EXPECT_EQ(+plain.pciFunction, 1);
    EXPECT_EQ(+plain.boardId, 0x12345678u);
}

TEST(DefaultLinuxNonVantis, ADiskTypeIsWorkedOutOnceAndAFailedRequestForgetsIt)
{
    NonVantisOn<> on(TestSupport::smallMachine("," + TestSupport::plainAdapter));
    const auto disks = disksOfHost1(on);
    ASSERT_EQ(disks.size(), 2u);
    ManageableDevice* sas = disks.front();
    TrsimgrTest::ObservedHost& host = on.machine.host();
    EXPECT_EQ(+driveInfoOf(sas).driveType, DefaultLinuxNonVantis::sasDrive);
    const int probes = host.countRequests(SG_IO);
    EXPECT_EQ(+driveInfoOf(sas).driveType, DefaultLinuxNonVantis::sasDrive);
    EXPECT_EQ(host.countRequests(SG_IO), probes);

    // A request the host refuses brings no reply and no SCSI status: it fails.
    host.refused.insert(SG_IO);
    std::uint8_t cdb[6] = {0x00};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    EXPECT_EQ(sas->funcControlObjInfo(Direction::noData, &request, nullptr), Result::commandFailed);
    host.refused.clear();
    EXPECT_EQ(+driveInfoOf(sas).driveType, DefaultLinuxNonVantis::sasDrive);
    EXPECT_GT(host.countRequests(SG_IO), probes + 1);
}

TEST(DefaultLinuxNonVantis, ASataDiskGetsTheAtaCommandOfItsRequestAsAtaPassThrough)
{
    struct Case {
        std::uint32_t direction;
        std::uint32_t length;
        std::uint8_t protocol;
        std::uint8_t lengthFlags;
        std::uint8_t sectors;
        std::size_t cdbLength;
    };
    NonVantisOn<> on(TestSupport::smallMachine("," + TestSupport::plainAdapter));
    const auto disks = disksOfHost1(on);
    ASSERT_EQ(disks.size(), 2u);
    ManageableDevice* sata = disks.back();
    std::vector<std::uint8_t> sent;
    on.machine.host().onIoctl = [&](unsigned long code, void* argument) {
        if (code == SG_IO) {
            const auto* header = static_cast<const sg_io_hdr_t*>(argument);
            sent.assign(header->cmdp, header->cmdp + header->cmd_len);
        }
    };
    // Write 8 sectors; read one sector; a short CDB whose ATA bytes are missing counts them as 0.
    // A command the disk refuses makes its type undetermined, so each case reads it first.
    for (const Case& c : {Case{Direction::toDevice, 4096, 11, 0x26, 8, 16}, Case{Direction::fromDevice, 512, 9, 0x2E, 1, 16},
                          Case{Direction::noData, 0, 7, 0x26, 0, 6}}) {
        ASSERT_EQ(+driveInfoOf(sata).driveType, DefaultLinuxNonVantis::sataDrive);
        std::uint8_t cdb[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01, 0x10, 0x20, 0x30, 0x40, 0xCA, 0};
        std::vector<std::uint8_t> data(c.length, 0);
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb;
        request.cdbLength = static_cast<std::uint32_t>(c.cdbLength);
        request.dataBuffer = data.data();
        request.dataLength = c.length;
        request.scsiStatus = 0x77;
        EXPECT_EQ(sata->funcControlObjInfo(c.direction, &request, nullptr), Result::success);
        ASSERT_EQ(sent.size(), 16u);
        const bool full = c.cdbLength == 16;
        const std::vector<std::uint8_t> expected = {0x85, c.protocol, c.lengthFlags, 0, static_cast<std::uint8_t>(full ? 0x03 : 0),
                                                    0, c.sectors, 0, static_cast<std::uint8_t>(full ? 0x10 : 0), 0,
                                                    static_cast<std::uint8_t>(full ? 0x20 : 0), 0,
                                                    static_cast<std::uint8_t>(full ? 0x30 : 0),
                                                    static_cast<std::uint8_t>(full ? 0x40 : 0),
                                                    static_cast<std::uint8_t>(full ? 0xCA : 0), 0};
        EXPECT_EQ(sent, expected) << c.direction;
        // The disk refuses these commands: the caller gets the status the pass-through ended in.
        EXPECT_EQ(+request.scsiStatus, 2);
    }
}

// The SCSI generic path counts the bytes that did not come: a request comes back with the bytes
// its reply brought, on a SAS disk as on a SATA disk's ATA PASS-THROUGH, whole or cut short.
TEST(DefaultLinuxNonVantis, ARequestComesBackWithTheBytesItsReplyBrought)
{
    struct Case {
        const char* name;
        bool sata;
        std::vector<std::uint8_t> cdb;
        std::uint32_t asked;
        const char* fault; // a short fault's length on the command, or none
        std::uint32_t brought;
    };
    const Case cases[] = {
        {"ReadCapacityWhole", false, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, nullptr, 8},
        {"ReadCapacityCutAfter7", false, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, R"("0x25", "length": 7)", 7},
        {"InquiryShorterThanAsked", false, {0x12, 0, 0, 0, 96, 0}, 96, nullptr, 36},
        {"IdentifyWhole", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0xEC, 0}, 512, nullptr, 512},
        {"IdentifyCutAfter100", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0xEC, 0}, 512, R"("0x85", "length": 100)", 100},
    };
    for (const Case& c : cases) {
        const std::string disk = c.sata ? "satadisk" : "sasdisk";
        const std::string faults = c.fault == nullptr ? "" : R"(, "faults": [{"kind": "short", "device": ")" + disk +
                                                                 R"(", "scsiCommand": )" + c.fault + "}]";
        NonVantisOn<> on(TestSupport::smallMachine("," + TestSupport::plainAdapter + faults));
        const auto disks = disksOfHost1(on);
        ASSERT_EQ(disks.size(), 2u);
        ManageableDevice* drive = c.sata ? disks.back() : disks.front();
        ASSERT_EQ(+driveInfoOf(drive).driveType, c.sata ? DefaultLinuxNonVantis::sataDrive : DefaultLinuxNonVantis::sasDrive);
        std::vector<std::uint8_t> cdb = c.cdb;
        std::vector<std::uint8_t> data(c.asked, 0);
        std::uint8_t sense[32] = {};
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint32_t>(cdb.size());
        request.dataBuffer = data.data();
        request.dataLength = c.asked;
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
        EXPECT_EQ(drive->funcControlObjInfo(Direction::fromDevice, &request, nullptr), Result::success) << c.name;
        EXPECT_EQ(request.dataLength, c.brought) << c.name;
    }
}

// Before, a SATA disk that refused an ATA command (a log it does not keep) lost its type, and the
// next ATA command went out as the caller's block itself, a TEST UNIT READY that moved nothing.
// A refusal that carries the ATA registers is the SATA disk's own answer: its type stands.
TEST(DefaultLinuxNonVantis, ASataDiskThatRefusesAnAtaCommandKeepsItsType)
{
    NonVantisOn<> on(TestSupport::smallMachine("," + TestSupport::plainAdapter));
    const auto disks = disksOfHost1(on);
    ASSERT_EQ(disks.size(), 2u);
    ManageableDevice* sata = disks.back();
    ASSERT_EQ(+driveInfoOf(sata).driveType, DefaultLinuxNonVantis::sataDrive);
    std::uint8_t sent = 0xFF;
    on.machine.host().onIoctl = [&](unsigned long code, void* argument) {
        if (code == SG_IO)
            sent = static_cast<const sg_io_hdr_t*>(argument)->cmdp[0];
    };
    const auto send = [&](std::uint8_t command) {
        std::uint8_t cdb[16] = {};
        cdb[14] = command;
        std::vector<std::uint8_t> data(512, 0);
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        request.dataBuffer = data.data();
        request.dataLength = 512;
        EXPECT_EQ(sata->funcControlObjInfo(Direction::fromDevice, &request, nullptr), Result::success);
        return request.scsiStatus;
    };
    EXPECT_EQ(+send(0x2F), 2) << "READ LOG EXT of a log the disk does not keep";
    EXPECT_EQ(+send(0xEC), 0) << "IDENTIFY DEVICE";
    EXPECT_EQ(+sent, 0x85);
}

TEST(DefaultLinuxNonVantis, TheControllerNameComesFromTheDriversOwnAdapterProperty)
{
    NonVantisOn<> on(TestSupport::smallMachine());
    auto* property = new NonVantisDriver::HostCtrlProperty;
    property->hostNumber = 3;
    const RequestChainNode::Sp named(
        new Hardware::DefaultHostController(boost::shared_ptr<MemoryManaged>(property), on.node->self()));
    const RequestChainNode::Sp unnamed(new Hardware::DefaultHostController({}, on.node->self()));
    std::string name;
    EXPECT_EQ(on.node->read(static_cast<Hardware::DefaultHostController*>(named.get()), &name), Result::success);
    EXPECT_EQ(name, "tvork scsiSG ctrl 3");
    EXPECT_EQ(on.node->read(static_cast<Hardware::DefaultHostController*>(unnamed.get()), &name), Result::notInitialised);
}
