// The SAS domain behind a CSMI adapter over the simulated CSMI control node: the walk through
// a wide port, two expanders in a chain and a loop in the links (it ends, and each device
// appears once, the expander before what lies behind it), the devices' address records, two
// walks at once, and SCSI commands to the devices as SSP passthrough.
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DRAVODRIVER/CsmiFixture.h"
#include "libtrsimgr/DRAVODRIVER/DefaultCsmiDevice.h"
#include "libtrsimgr/DRAVODRIVER/PhysicalDeviceAddress.h"
#include "libtrsimgr/DRAVODRIVER/SasTopologyDiscovery.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/CommandLine.h"
#include "platform/kernel/CsmiInterface.h"

using namespace ReveVad;
namespace Csmi = Kernel::Csmi;
using CsmiTest::CsmiDriverOn;
using Bytes = std::vector<std::uint8_t>;

namespace {

// exp1 hangs on adapter phy 0 and disk3 on adapter phy 4. Behind exp1 are disk1, disk2, exp2 and
// sep1, and disk1 can also be reached through exp2.
constexpr std::uint64_t exp1 = 0x5001438000000001;
constexpr std::uint64_t exp2 = 0x5001438000000002;
constexpr std::uint64_t disk1 = 0x5000C50000000011;
constexpr std::uint64_t disk2 = 0x5000C50000000012;
constexpr std::uint64_t sep1 = 0x500143800000000F;
constexpr std::uint64_t disk3 = 0x5000C50000000013;

Bytes addressBytes(std::uint64_t address)
{
    Bytes bytes(8);
    // Most significant byte first, whatever the byte order of the host: for exp1 a shift of 56
    // gives 0x50 as the first byte and a shift of 0 gives 0x01 as the last.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(address >> (56 - 8 * i));
    return bytes;
}

REVEVAD_CSMI_DEVICE_INFO addressOf(ManageableDevice* device)
{
    REVEVAD_CSMI_DEVICE_INFO info{};
    EXPECT_EQ(device->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

struct Expected {
    std::uint8_t type;
    std::uint8_t phy;
    std::uint64_t address;
    std::uint64_t behind; // 0: on the adapter
    // The phy of the adapter or expander to which the device is attached, compared with the second
    // route byte.
    std::uint8_t phyNumber;
};

// A SCSI request to a CSMI device through control 0x8005, the request as it came back.
REVEVAD_SCSI_REQUEST sendTo(ManageableDevice* device, std::uint32_t direction, Bytes cdb, Bytes& data, std::uint8_t* sense,
                            std::uint32_t senseLength, std::uint32_t expected = Result::success)
{
    REVEVAD_PASSTHRU_REQUEST passthrough{};
    REVEVAD_SCSI_REQUEST& request = passthrough.scsiRequest;
    request.cdb = cdb.data();
    request.cdbLength = static_cast<std::uint32_t>(cdb.size());
    request.dataBuffer = data.data();
    request.dataLength = static_cast<std::uint32_t>(data.size());
    request.senseBuffer = sense;
    request.senseLength = senseLength;
    // A mark that no device answers with here. If it comes back, the command was not carried out.
    request.scsiStatus = 0xEE;
    EXPECT_EQ(device->funcControlObjInfo(direction, &passthrough, nullptr), expected);
    // The CDB is a parameter that ends with this call, so the returned record must not keep a
    // pointer to it. The data and sense pointers stay, since those buffers are the caller's.
    request.cdb = nullptr;
    return request;
}

// A host whose SSP answers claim more bytes than the request's buffer holds.
class OverclaimingHost : public TrsimgrTest::ObservedHost {
public:
    using ObservedHost::ObservedHost;
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        // The real answer is fetched first and only its count is falsified afterwards, so the data
        // in the buffer stays genuine.
        const int result = ObservedHost::ioctl(fd, request, argument);
        if (request == Csmi::SSP_PASSTHROUGH) {
            auto* ssp = static_cast<Csmi::SspPassthroughBuffer*>(argument);
            // For a request of 36 bytes the answer claims 100.
            ssp->transferred = ssp->dataLength + 64;
        }
        return result;
    }
};

} // namespace

TEST(SasTopology, AWalkThroughAChainAndALoopFindsEachDeviceOnceTheExpanderFirst)
{
    CsmiDriverOn<> on;
    ASSERT_NE(on.adapter(), nullptr);
    const auto devices = on.children(on.adapter(), ObjectType::csmiDevice);
    // The wide port to exp1 yields it once; tape1 is only logged; disk1, behind both expanders,
    // is found behind exp1; the way back from exp2 to exp1 ends the loop.
    const Expected expected[] = {
        {Csmi::EDGE_EXPANDER, 0, exp1, 0, 0},   {Csmi::END_DEVICE, 0, disk1, exp1, 4}, {Csmi::END_DEVICE, 0, disk2, exp1, 5},
        {Csmi::FANOUT_EXPANDER, 0, exp2, exp1, 8}, {0x0D, 0, sep1, exp1, 11},          {Csmi::END_DEVICE, 4, disk3, 0, 4},
    };
    // Stops the test on a different count, since the loop below indexes expected by the devices
    // found and could run past its end.
    ASSERT_EQ(devices.size(), std::size(expected));
    std::size_t d = 0;
    for (ManageableDevice* device : devices) {
        // The index is raised here, so the number printed with a failure counts from 1.
        const Expected& e = expected[d++];
        const REVEVAD_CSMI_DEVICE_INFO info = addressOf(device);
        EXPECT_EQ(device->objectType(), ObjectType::csmiDevice);
        EXPECT_EQ(device->identifier(), "DefaultCSMIDevice");
        EXPECT_EQ(device->classType(), ObjectType::hostScsi);
        EXPECT_EQ(+info.deviceType, e.type) << d;
        EXPECT_EQ(+info.phyIdentifier, e.phy) << d;
        EXPECT_EQ(Bytes(info.sasAddress, info.sasAddress + 8), addressBytes(e.address)) << d;
        EXPECT_EQ(+info.routeByte1, 0) << d; // exp1 is reached through adapter phy 0
        // A device directly on the adapter has a route address of eight zero bytes. One behind an
        // expander has that expander's address, and its second route byte is then a phy of the
        // expander.
        EXPECT_EQ(Bytes(info.routeAddress, info.routeAddress + 8), e.behind == 0 ? Bytes(8, 0) : addressBytes(e.behind)) << d;
        EXPECT_EQ(+info.routeByte2, e.phyNumber) << d;
    }
    // The adapter is asked for one kind of child in this walk. Another kind is refused with a
    // status, not answered with an empty list.
    on.children(on.adapter(), ObjectType::physicalDisk, Result::notSupported);
}

TEST(SasTopology, WalksThroughTheAdapterAtTheSameTimeEachFindTheWholeDomain)
{
    CsmiDriverOn<> on;
    ASSERT_NE(on.adapter(), nullptr);
    std::size_t counts[2] = {};
    // Each thread is given its own counter, so the two walks share nothing but the adapter. State
    // kept in the adapter during a walk would mix their results.
    const auto walk = [&](std::size_t& count) {
        for (int round = 0; round < 10; ++round) {
            std::list<ManageableDevice*> devices;
            EXPECT_EQ(on.adapter()->funcDiscover(ObjectType::csmiDevice, devices), Result::success);
            // Keeps the highest number of any round, so a device found twice even once would still
            // show after the threads have ended.
            count = std::max(count, devices.size());
            EXPECT_EQ(devices.size(), 6u);
            // The adapter is asked directly here, so the found devices belong to this loop and are
            // deleted in the round that made them.
            for (ManageableDevice* device : devices)
                delete device;
        }
    };
    std::thread first(walk, std::ref(counts[0]));
    std::thread second(walk, std::ref(counts[1]));
    first.join();
    second.join();
    EXPECT_EQ(counts[0], 6u);
    EXPECT_EQ(counts[1], 6u);
}

TEST(SasTopology, ByteArraysBecomeUpperCaseHexadecimal)
{
    const std::uint8_t bytes[] = {0x50, 0x0a, 0xff, 0x01};
    // Every byte becomes two digits, so 0x0a must give "0A" and not "A". A length of 0 reads
    // nothing and gives an empty text.
    EXPECT_EQ(CsmiDriver::byteArrayToString(bytes, 4), "500AFF01");
    EXPECT_EQ(CsmiDriver::byteArrayToString(bytes, 0), "");
}

TEST(SspPassthrough, DataAndSenseComeBackWithinTheCallersBuffers)
{
    const std::string faults = R"(, "faults": [{"kind": "short", "device": "disk3", "scsiCommand": "0x12", "length": 20},
        {"kind": "status", "device": "disk3", "scsiCommand": "0x00", "scsiStatus": 2,
         "sense": "700005000000000A00000000240000000000"}])";
    CsmiDriverOn<> on(TestSupport::smallMachine(", " + TestSupport::csmiAdapter + faults));
    ASSERT_NE(on.adapter(), nullptr);
    const auto devices = on.children(on.adapter(), ObjectType::csmiDevice);
    ASSERT_EQ(devices.size(), 6u);
    // disk3 is on adapter phy 4, so it is found after exp1 and everything behind it and stands
    // last in the list.
    ManageableDevice* disk = devices.back();
    std::uint8_t sense[32] = {};

    Bytes data(36, 0);
    REVEVAD_SCSI_REQUEST request = sendTo(disk, Direction::fromDevice, {0x12, 0, 0, 0, 36, 0}, data, sense, sizeof sense);
    EXPECT_EQ(+request.scsiStatus, 0);
    // 36 bytes were asked for and the device gave 20. The length comes back as what was
    // transferred, so a caller can tell how much of the buffer is new.
    EXPECT_EQ(+request.dataLength, 20u);

    // The sense data as long as the device gave it, or as the buffer holds.
    for (const std::uint32_t room : {32u, 8u}) {
        Bytes none;
        request = sendTo(disk, Direction::noData, {0x00, 0, 0, 0, 0, 0}, none, sense, room);
        EXPECT_EQ(+request.scsiStatus, 2);
        // The device gives 18 bytes of sense data: a room of 32 yields 18, a room of 8 yields 8.
        EXPECT_EQ(+request.senseLength, std::min(room, 18u));
        // In the second round this byte lies beyond the room of 8. It still holds what the first
        // round put there, so nothing was written past the stated length.
        EXPECT_EQ(sense[12], 0x24);
    }

    // Nothing is sent for a CDB of more than 16 bytes or a direction that is none of the three.
    request = sendTo(disk, Direction::fromDevice, Bytes(17, 0), data, sense, sizeof sense);
    EXPECT_EQ(+request.scsiStatus, 0xEE);
    request = sendTo(disk, 7, {0x00, 0, 0, 0, 0, 0}, data, sense, sizeof sense);
    EXPECT_EQ(+request.scsiStatus, 0xEE);
    // Exactly 16 bytes are still sent, so the status changes from the mark.
    request = sendTo(disk, Direction::noData, {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, data, sense, sizeof sense);
    EXPECT_NE(+request.scsiStatus, 0xEE);
}

TEST(SspPassthrough, ATransferCountBeyondTheBufferCopiesOnlyWhatTheBufferHolds)
{
    CsmiDriverOn<OverclaimingHost> on;
    ASSERT_NE(on.adapter(), nullptr);
    const auto devices = on.children(on.adapter(), ObjectType::csmiDevice);
    ASSERT_EQ(devices.size(), 6u);
    Bytes data(36, 0);
    std::uint8_t sense[32] = {};
    const REVEVAD_SCSI_REQUEST request =
        sendTo(devices.back(), Direction::fromDevice, {0x12, 0, 0, 0, 36, 0}, data, sense, sizeof sense);
    // The claimed 100 is cut to the 36 bytes of the request. Copying by the claim would write 64
    // bytes past the end of data.
    EXPECT_EQ(+request.dataLength, 36u);
    EXPECT_EQ(data[0], 0x00);
    // Standard INQUIRY data carries the vendor name from byte 8, so the text shows that the
    // genuine data arrived despite the wrong count.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 8, 6), "TARSEL");
}

// A host that counts the SSP passthroughs it is given.
class CountingHost : public TrsimgrTest::ObservedHost {
public:
    using ObservedHost::ObservedHost;
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        // Counted before the call is passed on, so a passthrough that then times out is included.
        passthroughs += request == Csmi::SSP_PASSTHROUGH ? 1 : 0;
        return ObservedHost::ioctl(fd, request, argument);
    }
    int passthroughs = 0;
};

// Before, a time-out answered 0 with the request as it was, and every later request waited it
// out again.
TEST(SspPassthrough, ACommandThatTimedOutAtADeviceIsNotSentThereAgainInTheCommandLine)
{
    const std::string faults = R"(, "faults": [
        {"kind": "timeout", "device": "disk3", "scsiCommand": "0x00", "seconds": 30, "clock": "machine"}])";
    CsmiDriverOn<CountingHost> on(TestSupport::smallMachine(", " + TestSupport::csmiAdapter + faults));
    ASSERT_NE(on.adapter(), nullptr);
    const auto devices = on.children(on.adapter(), ObjectType::csmiDevice);
    ASSERT_EQ(devices.size(), 6u);
    // What has timed out is remembered for one command line, so one is begun before the first
    // command is sent.
    Platform::beginCommandLine();
    ManageableDevice* disk = devices.back();
    std::uint8_t sense[32] = {};
    Bytes none;
    // The test works with differences from here, so any passthrough sent during discovery does not
    // matter.
    const int before = on.machine.host().passthroughs;
    sendTo(disk, Direction::noData, {0x00, 0, 0, 0, 0, 0}, none, sense, sizeof sense, Result::timedOut);
    // The second call reports the same time-out as the first without reaching the device, which
    // the count of 1 confirms.
    sendTo(disk, Direction::noData, {0x00, 0, 0, 0, 0, 0}, none, sense, sizeof sense, Result::timedOut);
    EXPECT_EQ(on.machine.host().passthroughs - before, 1) << "the second is not sent";
    Bytes data(36, 0);
    // The same device gets another command, and then another device gets the command that timed
    // out. Both are sent, 1 + 2 = 3, so the memory applies to the pair of device and command.
    sendTo(disk, Direction::fromDevice, {0x12, 0, 0, 0, 36, 0}, data, sense, sizeof sense);
    sendTo(devices.front(), Direction::noData, {0x00, 0, 0, 0, 0, 0}, none, sense, sizeof sense);
    EXPECT_EQ(on.machine.host().passthroughs - before, 3) << "another command, another device";
}

TEST(SspPassthrough, APhysicalDriveWithAnAddressIsNamedAndReachedByIt)
{
    CsmiDriverOn<> on;
    ASSERT_NE(on.adapterNode(), nullptr);
    REVEVAD_CSMI_DEVICE_INFO address{};
    address.deviceType = Csmi::END_DEVICE;
    address.phyIdentifier = 4;
    const Bytes sas = addressBytes(disk3);
    std::memcpy(address.sasAddress, sas.data(), 8);
    // The address record is handed to the drive as its own shared object, and the adapter's node
    // becomes the next node of the chain. The second drive differs just in having no address.
    const RequestChainNode::Sp addressed(new Hardware::DefaultPhysicalDrive(
        0, boost::shared_ptr<MemoryManaged>(new CsmiDriver::PhysicalDeviceAddress(address)), on.adapterNode()->self()));
    const RequestChainNode::Sp bare(new Hardware::DefaultPhysicalDrive(0, {}, on.adapterNode()->self()));
    // A plain pointer for the calls below. The node stays owned by addressed, which must outlive
    // it.
    auto* drive = static_cast<Hardware::DefaultPhysicalDrive*>(addressed.get());
    std::string name;
    EXPECT_EQ(on.node->read(drive, &name), Result::success);
    // The eight address bytes are read as two little-endian words: 50 00 C5 00 is 0x00C50050 and
    // 00 00 00 13 is 0x13000000. They are printed without leading zeros, hence "C50050".
    EXPECT_EQ(name, "sas pdrv C50050 13000000");
    // Without an address there is nothing to name the drive by or to send a request to, so both
    // operations fail.
    EXPECT_EQ(on.node->read(static_cast<Hardware::DefaultPhysicalDrive*>(bare.get()), &name), Result::commandFailed);

    Bytes cdb = {0x12, 0, 0, 0, 36, 0};
    Bytes data(36, 0);
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = 6;
    request.dataBuffer = data.data();
    request.dataLength = 36;
    ScsiRequestStruct scsi{Direction::fromDevice, &request};
    // The driver's node is called directly with the caller's record, so the reply lands in data
    // without the copies of the request runner.
    EXPECT_EQ(on.node->write(drive, &scsi), Result::success);
    // The product name starts at byte 16 of standard INQUIRY data. It shows that the address led
    // to this very drive.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 16, 10), "DG146BB976");
    EXPECT_EQ(on.node->write(static_cast<Hardware::DefaultPhysicalDrive*>(bare.get()), &scsi), Result::commandFailed);
}
