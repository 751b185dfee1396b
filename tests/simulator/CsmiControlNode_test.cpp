/*
 * Drives the emulated CSMI control nodes through the same open, ioctl and close calls a host
 * program makes. Small helpers fill the header, the SMP frames and the SSP buffers, and a buffer's
 * reply is read in place after the call. The tests go from header checks over the adapter's own
 * description to the expanders and end devices behind it, and a recursive walk ties these together
 * by following the links that the replies report. Results arrive on several levels that the tests
 * keep apart: the ioctl result with errno, the return code in the header, the connection status,
 * and the SCSI status or SMP result. A SimulatedMachine must exist before a call is made, as the
 * helpers reach it through Platform::host().
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "platform/kernel/CsmiInterface.h"
#include "simulator/machine/SimulationClock.h"
#include "support/AdapterMachine.h"

namespace {

namespace Csmi = Kernel::Csmi;
namespace Smp = Kernel::Csmi::Smp;

// These have to agree with the addresses in the machine description the tests load, since requests
// are sent to them and replies are compared with them.
constexpr std::uint64_t adapterAddress = 0x500605B000000000ULL;
constexpr std::uint64_t exp1 = 0x5001438000000001ULL;
constexpr std::uint64_t exp2 = 0x5001438000000002ULL;
constexpr std::uint64_t disk1 = 0x5000C50000000011ULL;
constexpr std::uint64_t disk2 = 0x5000C50000000012ULL;
constexpr std::uint64_t sep1 = 0x500143800000000FULL;
constexpr std::uint64_t tape1 = 0x5000C50000000021ULL;
constexpr std::uint64_t disk3 = 0x5000C50000000013ULL;

// Writes the most significant byte first, whatever the byte order of the host: 0x5001438000000001
// becomes 50 01 43 80 00 00 00 01.
void putAddress(std::uint8_t* at, std::uint64_t address)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<std::uint8_t>(address >> (56 - 8 * i));
}

// The inverse of putAddress. The shift binds tighter than the OR, so each step moves the earlier
// bytes up by eight bits and then adds the next one.
std::uint64_t addressAt(const std::uint8_t* at)
{
    std::uint64_t address = 0;
    for (int i = 0; i < 8; ++i)
        address = address << 8 | at[i];
    return address;
}

// The defaults describe a call that never reached the ioctl; a failed open only adds its errno.
struct Ioctl {
    int result = -1;
    int error = 0;
};

// One CSMI ioctl with the header filled as the driver fills it.
Ioctl csmiIoctl(std::uint32_t code, void* buffer, std::size_t length, std::uint32_t controller = 0, const char* node = Csmi::NODE_PATH)
{
    // Each CSMI buffer begins with this header. The length is the one the caller claims, which may
    // differ from the real size of the buffer, as in the header tests.
    auto& header = *static_cast<Csmi::IoctlHeader*>(buffer);
    header.controllerNumber = controller;
    header.length = static_cast<std::uint32_t>(length);
    header.timeout = Csmi::TIMEOUT_SECONDS;
    Ioctl done;
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(node, O_RDONLY);
    if (fd < 0) {
        done.error = errno;
        return done;
    }
    done.result = host.ioctl(fd, code, buffer);
    // errno has to be taken before close, which may overwrite it. After a success it is set to 0,
    // because errno then holds nothing meaningful.
    done.error = done.result < 0 ? errno : 0;
    host.close(fd);
    return done;
}

// Sends one SMP frame and hands back the whole buffer. The ioctl result is dropped, so callers
// judge the outcome by the return code and responseBytes.
Csmi::SmpPassthroughBuffer smp(std::uint64_t destination, std::uint8_t phy, std::uint8_t function, std::uint8_t discoverPhy = 0)
{
    Csmi::SmpPassthroughBuffer buffer{};
    buffer.phyIdentifier = phy;
    buffer.portIdentifier = phy;
    putAddress(buffer.destinationSasAddress, destination);
    buffer.request[Smp::FRAME_TYPE] = Smp::REQUEST_FRAME;
    buffer.request[Smp::FUNCTION] = function;
    buffer.request[Smp::DISCOVER_PHY] = discoverPhy;
    // A function other than DISCOVER gets the short request length, including the unknown one that
    // a test sends on purpose.
    buffer.requestLength = function == Smp::DISCOVER ? Smp::DISCOVER_REQUEST_LENGTH : Smp::REPORT_GENERAL_REQUEST_LENGTH;
    csmiIoctl(Csmi::SMP_PASSTHROUGH, &buffer, sizeof buffer);
    return buffer;
}

// An SSP passthrough buffer with its data area.
struct Ssp {
    // One block holds the passthrough structure followed by its data. The accessors compute their
    // pointers on each call, so they stay right after an Ssp is copied; a reference kept from
    // before belongs to the old object.
    std::vector<std::uint8_t> bytes;
    Ioctl done;

    Csmi::SspPassthroughBuffer& buffer() { return *reinterpret_cast<Csmi::SspPassthroughBuffer*>(bytes.data()); }
    std::uint8_t* data() { return bytes.data() + sizeof(Csmi::SspPassthroughBuffer); }
};

// Builds a request without sending it, so that a test can change a field or fill the data area
// first.
Ssp prepareSsp(std::uint64_t destination, std::uint8_t phy, const std::vector<std::uint8_t>& cdb, std::uint32_t length,
               std::uint32_t flags = Csmi::SSP_READ)
{
    Ssp sent;
    // The zeros matter for the reply too: fields and data that the emulation does not write read
    // as 0.
    sent.bytes.assign(length + Csmi::SSP_ALLOCATION_EXTRA, 0);
    Csmi::SspPassthroughBuffer& buffer = sent.buffer();
    buffer.phyIdentifier = phy;
    buffer.portIdentifier = Csmi::ANY_PORT;
    putAddress(buffer.destinationSasAddress, destination);
    // The length field states the full size of the command while the copy is capped at the array.
    buffer.cdbLength = static_cast<std::uint8_t>(cdb.size());
    std::memcpy(buffer.cdb, cdb.data(), std::min(cdb.size(), sizeof buffer.cdb));
    buffer.flags = flags;
    buffer.dataLength = length;
    // The direction in the header must agree with the flags: a write without it and a read with it
    // are both refused.
    buffer.header.direction = flags == Csmi::SSP_WRITE ? Csmi::DIRECTION_WRITE : Csmi::DIRECTION_NONE;
    return sent;
}

// Works on its own copy, so the reply is only in the returned object and a caller has to assign it
// back.
Ssp sendSsp(Ssp sent)
{
    sent.done = csmiIoctl(Csmi::SSP_PASSTHROUGH, sent.bytes.data(), sent.bytes.size());
    return sent;
}

Ssp ssp(std::uint64_t destination, std::uint8_t phy, const std::vector<std::uint8_t>& cdb, std::uint32_t length,
        std::uint32_t flags = Csmi::SSP_READ)
{
    return sendSsp(prepareSsp(destination, phy, cdb, length, flags));
}

// SCSI INQUIRY with an allocation length of 0x74, that is 116, the data length the tests pass
// along with it.
const std::vector<std::uint8_t> inquiry = {0x12, 0, 0, 0, 0x74, 0};

// The added text continues an open JSON object, so extra must be empty or start with a comma too.
std::string machineWith(const std::string& extra = "") { return TestSupport::smallMachine(", " + TestSupport::csmiAdapter + extra); }

// The machine is built anew for each test, so blocks written to a disk in one are not seen in
// another.
class CsmiControlNodeTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{machineWith()};
};

// The return code expected in the header is not part of what send returns; it comes back through a
// variable the test shares with its cases.
struct HeaderCase {
    const char* what;
    std::function<Ioctl()> send;
    int result;
    int error;
    std::uint32_t returnCode;
};

TEST_F(CsmiControlNodeTest, HeaderIsCheckedAsTheDriverChecksIt)
{
    // Each case has to set this, or it would be judged by the value the case before it left
    // behind.
    std::uint32_t returnCode = 0;
    // The buffer is complete in memory; only the claimed length varies. A length of 200 is enough
    // for this code and 100 is not.
    const auto configuration = [&](std::uint32_t controller, std::size_t length) {
        Csmi::ControllerConfigurationBuffer buffer{};
        const Ioctl done = csmiIoctl(Csmi::GET_CONTROLLER_CONFIGURATION, &buffer, length, controller);
        // When the ioctl itself fails, this reads the 0 from the cleared buffer, which is what the
        // table expects for a missing controller.
        returnCode = buffer.header.returnCode;
        return done;
    };
    // Begins with a request that succeeds as it is, which the "SSP read" case confirms, and
    // changes one field. A refusal then belongs to that field alone.
    const auto changedSsp = [&](const std::function<void(Ssp&)>& change) {
        Ssp sent = prepareSsp(disk1, 0, inquiry, 116);
        change(sent);
        sent = sendSsp(sent);
        returnCode = sent.buffer().header.returnCode;
        return sent.done;
    };
    // The table separates two kinds of failure. A wrong controller number, code or node fails the
    // ioctl with -1 and an errno, while bad contents let the ioctl succeed and put
    // INVALID_PARAMETER in the header.
    const HeaderCase cases[] = {
        {"configuration", [&] { return configuration(0, 200); }, 0, 0, Csmi::SUCCESS},
        {"no such controller", [&] { return configuration(1, 200); }, -1, ENODEV, 0},
        {"buffer too short for its code", [&] { return configuration(0, 100); }, 0, 0, Csmi::INVALID_PARAMETER},
        {"unknown code",
         [&] {
             Csmi::ControllerConfigurationBuffer buffer{};
             // No reply is looked at in this case, so the shared variable is cleared by hand.
             returnCode = 0;
             return csmiIoctl(0xCC770099, &buffer, sizeof buffer);
         },
         -1, ENOTTY, 0},
        {"SSP read", [&] { return changedSsp([](Ssp&) {}); }, 0, 0, Csmi::SUCCESS},
        {"SSP write without the write direction", [&] { return changedSsp([](Ssp& s) { s.buffer().flags = Csmi::SSP_WRITE; }); }, 0, 0,
         Csmi::INVALID_PARAMETER},
        {"SSP read with the write direction", [&] { return changedSsp([](Ssp& s) { s.buffer().header.direction = 1; }); }, 0, 0,
         Csmi::INVALID_PARAMETER},
        {"SSP unknown flags", [&] { return changedSsp([](Ssp& s) { s.buffer().flags = 3; }); }, 0, 0, Csmi::INVALID_PARAMETER},
        {"SSP CDB of 17 bytes", [&] { return changedSsp([](Ssp& s) { s.buffer().cdbLength = 17; }); }, 0, 0, Csmi::INVALID_PARAMETER},
        {"SSP data beyond the buffer", [&] { return changedSsp([](Ssp& s) { s.buffer().dataLength = 125; }); }, 0, 0,
         Csmi::INVALID_PARAMETER},
        {"SSP through a phy the adapter lacks", [&] { return changedSsp([](Ssp& s) { s.buffer().phyIdentifier = 8; }); }, 0, 0,
         Csmi::INVALID_PARAMETER},
        {"SMP frame of the wrong type",
         [&] {
             Csmi::SmpPassthroughBuffer buffer{};
             putAddress(buffer.destinationSasAddress, exp1);
             buffer.request[0] = Smp::RESPONSE_FRAME;
             const Ioctl done = csmiIoctl(Csmi::SMP_PASSTHROUGH, &buffer, sizeof buffer);
             returnCode = buffer.header.returnCode;
             return done;
         },
         0, 0, Csmi::INVALID_PARAMETER},
        {"node of the other driver",
         [&] {
             Csmi::ControllerConfigurationBuffer buffer{};
             returnCode = 0;
             // This machine has no adapter on the older driver, so its node does not exist and
             // ENOENT already comes from open.
             return csmiIoctl(Csmi::GET_CONTROLLER_CONFIGURATION, &buffer, sizeof buffer, 0, Csmi::OLD_NODE_PATH);
         },
         -1, ENOENT, 0},
    };
    for (const HeaderCase& c : cases) {
        const Ioctl done = c.send();
        EXPECT_EQ(done.result, c.result) << c.what;
        EXPECT_EQ(done.error, c.error) << c.what;
        EXPECT_EQ(returnCode, c.returnCode) << c.what;
    }
}

TEST_F(CsmiControlNodeTest, ConfigurationAndStatusDescribeTheAdapter)
{
    Csmi::ControllerConfigurationBuffer configuration{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_CONTROLLER_CONFIGURATION, &configuration, sizeof configuration).result, 0);
    // The values from here on must agree with the adapter that TestSupport::csmiAdapter describes.
    EXPECT_EQ(configuration.boardId, 0x3D211000u);
    EXPECT_EQ(configuration.slotNumber, 7);
    EXPECT_EQ(configuration.controllerClass, Csmi::CLASS_HOST_BUS_ADAPTER);
    EXPECT_EQ(configuration.pciBus, 10);
    EXPECT_EQ(configuration.pciDevice, 0);
    EXPECT_EQ(configuration.pciFunction, 1);
    EXPECT_STREQ(configuration.serialNumber, "P4123ABC");
    EXPECT_EQ(configuration.firmwareRevision[0], 1);
    EXPECT_EQ(configuration.firmwareRevision[1], 27);
    EXPECT_EQ(configuration.biosRevision[0], 7);
    // Strictly above the constant: being equal to it would not be enough.
    EXPECT_GT(configuration.controllerFlags, Csmi::ADAPTER_FLAGS_ABOVE);
    Csmi::ControllerStatusBuffer status{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_CONTROLLER_STATUS, &status, sizeof status).result, 0);
    EXPECT_EQ(status.status, 0u);
}

TEST(CsmiControlNodeOtherTest, OlderDriverNodeServesItsOwnAdapters)
{
    // The only adapter names mptctl as its control node, so the default node must be missing and
    // each call below has to pass the old path together with controller number 255.
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(R"(, "csmiAdapters": [{"serialNumber": "OLD1", "controlNode": "mptctl",
        "controllerNumber": 255, "status": "failed", "sasAddress": "0x500605B000000100", "controllerClass": 5, "flags": 8,
        "configurationReturnCode": 1}])"));
    EXPECT_EQ(Platform::host().access(Csmi::NODE_PATH, F_OK), -1);
    Csmi::ControllerStatusBuffer status{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_CONTROLLER_STATUS, &status, sizeof status, 255, Csmi::OLD_NODE_PATH).result, 0);
    // The "failed" of the machine file is reported as 1; the healthy adapter in the test before
    // reports 0.
    EXPECT_EQ(status.status, 1u);
    Csmi::ControllerConfigurationBuffer configuration{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_CONTROLLER_CONFIGURATION, &configuration, sizeof configuration, 255, Csmi::OLD_NODE_PATH).result, 0);
    EXPECT_EQ(configuration.controllerFlags, 8u);
    // The configured return code shows in the header although the ioctl succeeds, and the flags
    // are filled in all the same.
    EXPECT_EQ(configuration.header.returnCode, Csmi::FAILED);
    Csmi::PhyInformationBuffer phys{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_PHY_INFORMATION, &phys, sizeof phys, 255, Csmi::OLD_NODE_PATH).result, 0);
    // No links are described, yet the adapter still reports eight phys, each checked one having no
    // device and no port.
    EXPECT_EQ(phys.numberOfPhys, 8);
    EXPECT_EQ(phys.phy[0].attached.deviceType, Csmi::NO_DEVICE);
    EXPECT_EQ(phys.phy[0].portIdentifier, Csmi::ANY_PORT);
}

// What one adapter phy must report about its far end. The port tells which phys belong together,
// and a phy with nothing attached has ANY_PORT.
struct PhyCase {
    unsigned phy;
    std::uint8_t type;
    std::uint8_t protocols;
    std::uint64_t address;
    std::uint8_t attachedPhy;
    std::uint8_t port;
};

TEST_F(CsmiControlNodeTest, PhyInformationFollowsTheLinks)
{
    Csmi::PhyInformationBuffer buffer{};
    ASSERT_EQ(csmiIoctl(Csmi::GET_PHY_INFORMATION, &buffer, sizeof buffer).result, 0);
    EXPECT_EQ(buffer.header.returnCode, Csmi::SUCCESS);
    ASSERT_EQ(buffer.numberOfPhys, 8);
    // Phys 0 and 1 lead to the same expander and share port 0, but each names a different phy at
    // the far end. Phy 4 forms a port of its own with a disk attached directly.
    const PhyCase cases[] = {
        {0, Csmi::EDGE_EXPANDER, Csmi::PROTOCOL_SMP, exp1, 0, 0},
        {1, Csmi::EDGE_EXPANDER, Csmi::PROTOCOL_SMP, exp1, 1, 0}, // a wide port with phy 0
        {2, Csmi::NO_DEVICE, 0, 0, 0, Csmi::ANY_PORT},
        {4, Csmi::END_DEVICE, Csmi::PROTOCOL_SSP, disk3, 0, 4},
    };
    for (const PhyCase& c : cases) {
        const Csmi::PhyEntity& entity = buffer.phy[c.phy];
        EXPECT_EQ(entity.identify.phyIdentifier, c.phy);
        // The identify half describes the adapter's own end of the link, so its address is the
        // same on each phy; the attached half describes the other end.
        EXPECT_EQ(addressAt(entity.identify.sasAddress), adapterAddress) << c.phy;
        EXPECT_EQ(entity.attached.deviceType, c.type) << c.phy;
        EXPECT_EQ(entity.attached.targetProtocols, c.protocols) << c.phy;
        EXPECT_EQ(addressAt(entity.attached.sasAddress), c.address) << c.phy;
        EXPECT_EQ(entity.attached.phyIdentifier, c.attachedPhy) << c.phy;
        EXPECT_EQ(entity.portIdentifier, c.port) << c.phy;
    }
}

// Only the response bytes listed are compared. The attached address counts only for a full
// DISCOVER answer, so other cases leave it 0.
struct SmpCase {
    const char* what;
    std::uint64_t destination;
    std::uint8_t phy;
    std::uint8_t function;
    std::uint8_t discoverPhy;
    std::uint32_t returnCode;
    std::uint32_t responseBytes;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes; // response offset and value
    std::uint64_t attached;
};

TEST_F(CsmiControlNodeTest, ExpandersAnswerSmpFrames)
{
    // Byte 2 holds the SMP result and byte 3 the length in four-byte words without the 4-byte
    // header and the 4-byte CRC: 6 words give 32 bytes, 14 give 64, and 0 gives the 8 bytes of an
    // error. In a DISCOVER answer the upper half of byte 12 is the attached device type, byte 14
    // the initiator protocols, byte 15 the target protocols and byte 32 the phy at the far end.
    // Report general gives 12 phys in byte 9, so phys 0 to 11 exist and asking for 12 fails.
    const SmpCase cases[] = {
        {"report general", exp1, 0, Smp::REPORT_GENERAL, 0, 0, 32, {{0, 0x41}, {1, 0x00}, {2, 0}, {3, 6}, {9, 12}}, 0},
        {"discover: the adapter", exp1, 0, Smp::DISCOVER, 0, 0, 64, {{0, 0x41}, {1, 0x10}, {3, 14}, {9, 0}, {12, 0x10}, {14, 0x0E}, {15, 0}},
         adapterAddress},
        {"discover: a SAS disk", exp1, 0, Smp::DISCOVER, 4, 0, 64, {{12, 0x10}, {14, 0}, {15, 0x08}, {43, 0}}, disk1},
        {"discover: a SATA disk", exp1, 1, Smp::DISCOVER, 5, 0, 64, {{12, 0x10}, {15, 0x01}}, disk2},
        {"discover: the next expander", exp1, 0, Smp::DISCOVER, 8, 0, 64, {{12, 0x30}, {15, 0x02}, {32, 0}}, exp2},
        {"discover: the loop back", exp1, 0, Smp::DISCOVER, 9, 0, 64, {{12, 0x30}, {32, 9}}, exp2},
        {"discover: the enclosure on the virtual phy", exp1, 0, Smp::DISCOVER, 11, 0, 64, {{12, 0x10}, {15, 0x08}, {43, 0x80}}, sep1},
        {"discover: nothing attached", exp1, 0, Smp::DISCOVER, 2, 0, 64, {{12, 0x00}, {13, 0}}, 0},
        {"discover: no such phy", exp1, 0, Smp::DISCOVER, 12, 0, 8, {{2, Smp::PHY_DOES_NOT_EXIST}, {3, 0}}, 0},
        {"discover: behind the chain", exp2, 0, Smp::DISCOVER, 0, 0, 64, {{12, 0x20}, {32, 8}}, exp1},
        {"discover: a tape behind the chain", exp2, 1, Smp::DISCOVER, 3, 0, 64, {{12, 0x10}, {15, 0x08}}, tape1},
        {"unknown function", exp1, 0, 0x01, 0, 0, 8, {{2, Smp::UNKNOWN_FUNCTION}}, 0},
        {"an end device answers no SMP", disk1, 0, Smp::REPORT_GENERAL, 0, Csmi::FAILED, 0, {}, 0},
        {"not reached through that phy", exp1, 4, Smp::REPORT_GENERAL, 0, Csmi::FAILED, 0, {}, 0},
        {"nobody at that address", 0x5000000000000099ULL, 0, Smp::REPORT_GENERAL, 0, Csmi::FAILED, 0, {}, 0},
    };
    for (const SmpCase& c : cases) {
        const Csmi::SmpPassthroughBuffer buffer = smp(c.destination, c.phy, c.function, c.discoverPhy);
        EXPECT_EQ(buffer.header.returnCode, c.returnCode) << c.what;
        EXPECT_EQ(buffer.responseBytes, c.responseBytes) << c.what;
        // Every failing case in this table fails for want of an SMP target on the route. A refusal
        // by the expander itself, such as an unknown function, still counts as a successful
        // connection.
        EXPECT_EQ(buffer.connectionStatus, c.returnCode == 0 ? Csmi::CONNECTION_SUCCESS : Csmi::CONNECTION_NO_DESTINATION) << c.what;
        for (const auto& [offset, value] : c.bytes)
            EXPECT_EQ(buffer.response[offset], value) << c.what << " byte " << offset;
        // Error answers are only 8 bytes long and hold no addresses.
        if (c.function == Smp::DISCOVER && c.responseBytes == 64) {
            EXPECT_EQ(addressAt(buffer.response + Smp::SAS_ADDRESS), c.destination) << c.what;
            EXPECT_EQ(addressAt(buffer.response + Smp::ATTACHED_SAS_ADDRESS), c.attached) << c.what;
        }
    }
}

// The device type and vendor are only compared when the return code is 0, so failing cases leave
// them empty.
struct SspCase {
    const char* what;
    std::uint64_t destination;
    std::uint8_t phy;
    std::uint32_t returnCode;
    std::uint8_t connection;
    std::uint8_t deviceType;
    std::string vendor;
};

TEST_F(CsmiControlNodeTest, EndDevicesAnswerSspPassthrough)
{
    // The phy is the adapter's, not the expander's. The same disk3 answers through phy 4 and has
    // no destination through phy 0, while an expander is found but rejected for its protocol.
    const SspCase cases[] = {
        {"disk behind the expander", disk1, 0, 0, 0, 0x00, "TARSEL  "},
        {"SATA disk behind a translation", disk2, 1, 0, 0, 0x00, "ATA     "},
        {"enclosure processor", sep1, 0, 0, 0, 0x0D, "TARSEL  "},
        {"tape drive behind the chain", tape1, 0, 0, 0, 0x01, "TARSEL  "},
        {"disk attached to the adapter", disk3, 4, 0, 0, 0x00, "TARSEL  "},
        {"disk not behind that phy", disk3, 0, Csmi::FAILED, Csmi::CONNECTION_NO_DESTINATION, 0, ""},
        {"an expander answers no SSP", exp1, 0, Csmi::FAILED, Csmi::CONNECTION_PROTOCOL_NOT_SUPPORTED, 0, ""},
    };
    for (const SspCase& c : cases) {
        Ssp sent = ssp(c.destination, c.phy, inquiry, 116);
        ASSERT_EQ(sent.done.result, 0) << c.what;
        Csmi::SspPassthroughBuffer& buffer = sent.buffer();
        EXPECT_EQ(buffer.header.returnCode, c.returnCode) << c.what;
        EXPECT_EQ(buffer.connectionStatus, c.connection) << c.what;
        // Without a connection there is no SCSI status or data to check.
        if (c.returnCode != 0)
            continue;
        EXPECT_EQ(buffer.scsiStatus, 0) << c.what;
        EXPECT_EQ(buffer.dataPresent, Csmi::NO_DATA) << c.what;
        // The device returns the 36 bytes it has although 116 were asked for, so the transferred
        // count and not the request tells how much is valid.
        EXPECT_EQ(buffer.transferred, 36u) << c.what;
        EXPECT_EQ(sent.data()[0], c.deviceType) << c.what;
        // INQUIRY data holds the vendor in bytes 8 to 15, padded with spaces, which is why the
        // expected names are eight characters long.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data()) + 8, 8), c.vendor) << c.what;
    }
}

// The command record notes what the end devices receive through SSP passthrough by their names.
TEST(CsmiControlNodeRecordTest, TheCommandRecordNotesTheEndDevicesCommandsByName)
{
    // The value is the name of a file in the machine's folder, read back below.
    TestSupport::SimulatedMachine machine(machineWith(R"(, "commandRecord": "sent")"));
    ssp(disk1, 0, inquiry, 116);
    ssp(tape1, 0, inquiry, 116);
    ssp(disk3, 4, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 512);
    // The whole text is compared, so the order of the three commands above counts and a further
    // command would break the test.
    EXPECT_EQ(TestSupport::fileText(machine.folder().file("sent")),
              "disk1 scsiCommand 0x12\ntape1 scsiCommand 0x12\ndisk3 scsiCommand 0x25\n");
}

TEST_F(CsmiControlNodeTest, SspCarriesDataSenseAndTheTransferredCount)
{
    // READ CAPACITY (10) returns 8 bytes, with the block length in bytes 4 to 7, most significant
    // first: 00 00 02 00 is 512, so byte 6 is 0x02.
    Ssp capacity = ssp(disk1, 0, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 512);
    EXPECT_EQ(capacity.buffer().transferred, 8u);
    EXPECT_EQ(capacity.data()[6], 0x02); // 512-byte blocks
    // An operation code the disk does not know ends with status 2, CHECK CONDITION. The 18 bytes
    // of sense data arrive in the response field, and byte 12 is the additional sense code, 0x20
    // for an invalid operation code.
    Ssp unknown = ssp(disk1, 0, {0xC7, 0, 0, 0, 0, 0}, 0, Csmi::SSP_UNSPECIFIED);
    EXPECT_EQ(unknown.buffer().scsiStatus, 2);
    EXPECT_EQ(unknown.buffer().dataPresent, Csmi::SENSE_DATA);
    // The length is two bytes with the high one first: 0 and 18 make 18.
    EXPECT_EQ(unknown.buffer().responseLength[0] << 8 | unknown.buffer().responseLength[1], 18);
    EXPECT_EQ(unknown.buffer().response[12], 0x20);
    // WRITE (10) for one block at address 3: the address is in bytes 2 to 5 and the count in bytes
    // 7 and 8. One block is the 512 bytes of data.
    Ssp write = prepareSsp(disk1, 0, {0x2A, 0, 0, 0, 0, 3, 0, 0, 1, 0}, 512, Csmi::SSP_WRITE);
    // The data must be in place between preparing and sending, which is why ssp() cannot be used
    // here.
    std::fill(write.data(), write.data() + 512, 0x77);
    write = sendSsp(write);
    EXPECT_EQ(write.buffer().header.returnCode, Csmi::SUCCESS);
    EXPECT_EQ(write.buffer().transferred, 512u);
    // Reads the same block back into a fresh zeroed buffer, so the 0x77 can only come from the
    // disk.
    Ssp read = ssp(disk1, 0, {0x28, 0, 0, 0, 0, 3, 0, 0, 1, 0}, 512);
    EXPECT_EQ(read.data()[100], 0x77);
    Ssp otherLun = prepareSsp(tape1, 0, inquiry, 116);
    // Byte 1 of the address selects logical unit 1, which the tape does not have. Additional sense
    // code 0x25 stands for an unsupported logical unit.
    otherLun.buffer().logicalUnit[1] = 1;
    otherLun = sendSsp(otherLun);
    EXPECT_EQ(otherLun.buffer().scsiStatus, 2);
    EXPECT_EQ(otherLun.buffer().response[12], 0x25);
}

// What the topology walk of the CSMI driver finds: every expander reached from the adapter's
// phys, every end device behind them, each address once however many paths lead to it.
std::vector<std::uint64_t> walkTopology()
{
    // Keeps the order in which addresses are met, which the tests compare; the set beside it only
    // answers whether an address was seen before.
    std::vector<std::uint64_t> found;
    std::set<std::uint64_t> met;
    Csmi::PhyInformationBuffer phys{};
    if (csmiIoctl(Csmi::GET_PHY_INFORMATION, &phys, sizeof phys).result != 0)
        return found;
    // Held in a std::function so that the lambda can call itself through the captured name.
    std::function<void(std::uint64_t, std::uint8_t, bool)> visit = [&](std::uint64_t address, std::uint8_t phy, bool expander) {
        // The address is marked before its links are followed. Without this the two expanders,
        // which point at each other, would be visited without end.
        if (!met.insert(address).second)
            return;
        found.push_back(address);
        if (!expander)
            return;
        // The phy handed down stays the adapter's phy where the path began, however deep the walk
        // goes, because requests are routed by it.
        const Csmi::SmpPassthroughBuffer general = smp(address, phy, Smp::REPORT_GENERAL);
        // An expander that gives no answer stays in the list but has no phys to ask.
        for (std::uint8_t p = 0; general.responseBytes != 0 && p < general.response[Smp::NUMBER_OF_PHYS]; ++p) {
            const Csmi::SmpPassthroughBuffer answer = smp(address, phy, Smp::DISCOVER, p);
            // The type is in bits 4 to 6: 0x30 gives 3 and 0x10 gives 1.
            const std::uint8_t attached = answer.response[Smp::ATTACHED_DEVICE_TYPE] >> 4 & 0x07;
            const std::uint64_t next = addressAt(answer.response + Smp::ATTACHED_SAS_ADDRESS);
            // An end device counts only if it is a target. This drops the adapter itself, which
            // exp1 reports on its phy 0 with initiator protocols alone.
            const bool target = (answer.response[Smp::ATTACHED_TARGET_PROTOCOLS] & (Csmi::PROTOCOL_SSP | Csmi::PROTOCOL_SATA)) != 0;
            if (attached >= Smp::ATTACHED_EDGE_EXPANDER)
                visit(next, phy, true);
            else if (attached == Smp::ATTACHED_END_DEVICE && target)
                visit(next, phy, false);
        }
    };
    // Phy 1 leads to exp1 again and adds nothing, since phy 0 has already brought the walk there.
    for (unsigned p = 0; p < phys.numberOfPhys; ++p) {
        const Csmi::PhyEntity& entity = phys.phy[p];
        const std::uint64_t address = addressAt(entity.attached.sasAddress);
        if (entity.attached.deviceType == Csmi::EDGE_EXPANDER || entity.attached.deviceType == Csmi::FANOUT_EXPANDER)
            visit(address, static_cast<std::uint8_t>(p), true);
        else if (entity.attached.deviceType == Csmi::END_DEVICE)
            visit(address, static_cast<std::uint8_t>(p), false);
    }
    return found;
}

TEST_F(CsmiControlNodeTest, TopologyWithAChainAndALoopEnds)
{
    // The order is depth first by phy number. On exp1 disk1 is on phy 4, disk2 on 5 and exp2 on 8;
    // tape1 follows as it is behind exp2. Phy 9 is the loop and adds nothing, then comes sep1 on
    // phy 11, and last disk3 on the adapter's phy 4.
    EXPECT_EQ(walkTopology(), (std::vector<std::uint64_t>{exp1, disk1, disk2, exp2, tape1, sep1, disk3}));
    // The walk keeps only the first path, but the tape must also answer through the second phy of
    // the wide port.
    Ssp tape = ssp(tape1, 1, inquiry, 116);
    EXPECT_EQ(tape.buffer().header.returnCode, Csmi::SUCCESS);
}

// Adds up the seconds asked for instead of waiting, so a timeout can be tested at once and its
// length checked.
class RecordingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { slept += seconds; }
    unsigned slept = 0;
};

TEST(CsmiControlNodeFaultTest, DevicesVanishBetweenDiscoveries)
{
    TestSupport::SimulatedMachine machine(machineWith(R"(, "faults": [{"kind": "vanish", "device": "exp2", "afterDiscoveries": 1},
                                                                     {"kind": "vanish", "device": "disk3", "afterDiscoveries": 2}])"));
    // Each walk counts as one discovery, so the order of the walks matters and another one added
    // in between would shift the results. The first still sees everything; the second has lost
    // exp2 and with it tape1, which is reached only through it; the third has also lost disk3.
    EXPECT_EQ(walkTopology(), (std::vector<std::uint64_t>{exp1, disk1, disk2, exp2, tape1, sep1, disk3}));
    EXPECT_EQ(walkTopology(), (std::vector<std::uint64_t>{exp1, disk1, disk2, sep1, disk3}));
    EXPECT_EQ(ssp(tape1, 0, inquiry, 116).buffer().header.returnCode, Csmi::FAILED);
    EXPECT_EQ(walkTopology(), (std::vector<std::uint64_t>{exp1, disk1, disk2, sep1}));
}

TEST(CsmiControlNodeFaultTest, CommandFaultsMeetTheNamedDevice)
{
    // A fault is tied to one device and one operation code, so the four do not disturb each other
    // or the other commands.
    TestSupport::SimulatedMachine machine(machineWith(R"(, "faults": [
        {"kind": "status", "device": "tape1", "scsiCommand": "0x12", "scsiStatus": 2, "sense": "70000200000000"},
        {"kind": "short", "device": "sep1", "scsiCommand": "0x1C", "length": 10},
        {"kind": "garbled", "device": "disk2", "scsiCommand": "0x12"},
        {"kind": "timeout", "device": "disk3", "scsiCommand": "0x00", "seconds": 20}])"));
    Ssp status = ssp(tape1, 0, inquiry, 116);
    EXPECT_EQ(status.buffer().scsiStatus, 2);
    EXPECT_EQ(status.buffer().dataPresent, Csmi::SENSE_DATA);
    // The third byte of the configured sense text 70 00 02, which holds the sense key.
    EXPECT_EQ(status.buffer().response[2], 0x02);
    EXPECT_EQ(status.buffer().transferred, 0u);
    // RECEIVE DIAGNOSTIC RESULTS for page 1, with the allocation length 0x0100 in bytes 3 and 4.
    // It asks for 256 bytes, and the fault cuts the answer to 10.
    Ssp cut = ssp(sep1, 0, {0x1C, 1, 0x01, 0x01, 0x00, 0}, 256);
    EXPECT_EQ(cut.buffer().transferred, 10u);
    Ssp garbled = ssp(disk2, 0, inquiry, 116);
    // Without the fault this disk answers with exactly this vendor, as the SSP test above shows.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(garbled.data()) + 8, 8), "ATA     ");
    RecordingClock clock;
    // The clock is a local object, so the previous one is put back right after the call, before it
    // can go out of scope.
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    const Ssp hung = ssp(disk3, 4, {0x00, 0, 0, 0, 0, 0}, 0, Csmi::SSP_UNSPECIFIED);
    Simulator::setSimulationClock(previous);
    // A timeout fails the ioctl itself, so there is no return code or SCSI status to look at.
    EXPECT_EQ(hung.done.result, -1);
    EXPECT_EQ(hung.done.error, ETIMEDOUT);
    EXPECT_EQ(clock.slept, 20u);
    // The fault covers operation code 0x00 only, so an INQUIRY to the same disk still succeeds
    // after the timeout.
    EXPECT_EQ(ssp(disk3, 4, inquiry, 116).buffer().scsiStatus, 0);
}

} // namespace
