#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/SimulationClock.h"
#include "support/AdapterMachine.h"
#include "support/SimulatedMachine.h"

// The emulated controller takes a passthrough's request block as the driver fills it: its
// type, queue attribute, time-out and the legacy marker behind the CDB.
namespace {

namespace Vork = Kernel::Vork;

constexpr std::uint16_t invalidCommand = 4;
constexpr std::uint16_t targetStatus = 1;
constexpr std::uint8_t checkCondition = 2;
constexpr std::size_t totalLengthOffset = 196;

class RecordingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { slept += seconds; }
    unsigned slept = 0;
};

// A passthrough as the test helper sends it, with its request block changed by `adjust` on
// the way.
TestSupport::Passthrough sendAdjusted(const std::vector<std::uint8_t>& cdb, std::size_t length,
                                      const std::function<void(Vork::RequestBlock&)>& adjust)
{
    TestSupport::Passthrough sent;
    sent.data.assign(length, 0);
    sent.record.request.cdbLength = static_cast<std::uint8_t>(cdb.size());
    std::memcpy(sent.record.request.cdb, cdb.data(), cdb.size());
    if (cdb.size() <= TestSupport::legacyMarkerByte)
        sent.record.request.cdb[TestSupport::legacyMarkerByte] = TestSupport::legacyMarker;
    const std::uint8_t direction = length == 0 ? Vork::DIRECTION_NONE : Vork::DIRECTION_READ;
    sent.record.request.typeAttributeDirection = static_cast<std::uint8_t>(direction << 6 | 4 << 3);
    adjust(sent.record.request);
    sent.record.dataLength = static_cast<std::uint16_t>(length);
    sent.record.dataBuffer = reinterpret_cast<std::uintptr_t>(sent.data.data());
    Platform::HostIo& host = Platform::host();
    const int fd = host.open("/dev/tvork/c0d0", O_RDONLY);
    sent.result = host.ioctl(fd, Vork::PASSTHROUGH, &sent.record);
    sent.error = sent.result < 0 ? errno : 0;
    host.close(fd);
    return sent;
}

void setType(Vork::RequestBlock& request, std::uint8_t type)
{
    request.typeAttributeDirection = static_cast<std::uint8_t>((request.typeAttributeDirection & ~0x07) | type);
}

void setAttribute(Vork::RequestBlock& request, std::uint8_t attribute)
{
    request.typeAttributeDirection = static_cast<std::uint8_t>((request.typeAttributeDirection & ~0x38) | attribute << 3);
}

struct BlockCase {
    const char* what;
    std::vector<std::uint8_t> cdb;
    std::size_t length;
    std::function<void(Vork::RequestBlock&)> adjust;
    std::uint16_t commandStatus;
    std::uint8_t scsiStatus;
    std::uint32_t transferred;
};

const std::vector<std::uint8_t> identify = TestSupport::legacyCdb(0x11, false, 0, 0, 512);
const std::vector<std::uint8_t> scan = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(PassthroughRequestsTest, TheControllerTakesTheRequestBlockAsTheDriverFillsIt)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    const BlockCase cases[] = {
        {"a legacy command as the driver sends it", identify, 512, [](Vork::RequestBlock&) {}, 0, 0, 512},
        {"untagged", identify, 512, [](Vork::RequestBlock& r) { setAttribute(r, 0); }, 0, 0, 512},
        {"head of queue", identify, 512, [](Vork::RequestBlock& r) { setAttribute(r, 5); }, 0, 0, 512},
        {"ordered", identify, 512, [](Vork::RequestBlock& r) { setAttribute(r, 6); }, 0, 0, 512},
        {"an unknown attribute", identify, 512, [](Vork::RequestBlock& r) { setAttribute(r, 1); }, invalidCommand, 0, 0},
        {"the highest attribute", identify, 512, [](Vork::RequestBlock& r) { setAttribute(r, 7); }, invalidCommand, 0, 0},
        {"an unknown type", identify, 512, [](Vork::RequestBlock& r) { setType(r, 2); }, invalidCommand, 0, 0},
        {"a legacy command sent as a message", identify, 512, [](Vork::RequestBlock& r) { setType(r, 1); }, invalidCommand, 0, 0},
        {"a legacy command without its marker", identify, 512, [](Vork::RequestBlock& r) { r.cdb[12] = 0; }, targetStatus, checkCondition, 0},
        {"the scan message", scan, 0, [](Vork::RequestBlock& r) { setType(r, 1); }, 0, 0, 0},
        {"the scan message with data", scan, 512, [](Vork::RequestBlock& r) { setType(r, 1); }, invalidCommand, 0, 0},
        {"another message", {0x05, 0, 0, 0, 0, 0}, 0, [](Vork::RequestBlock& r) { setType(r, 1); }, invalidCommand, 0, 0},
        {"the scan's code sent as a command", scan, 0, [](Vork::RequestBlock&) {}, targetStatus, checkCondition, 0},
    };
    for (const BlockCase& c : cases) {
        const TestSupport::Passthrough sent = sendAdjusted(c.cdb, c.length, c.adjust);
        ASSERT_EQ(sent.result, 0) << c.what;
        EXPECT_EQ(sent.commandStatus(), c.commandStatus) << c.what;
        EXPECT_EQ(sent.scsiStatus(), c.scsiStatus) << c.what;
        EXPECT_EQ(sent.record.dataLength, c.transferred) << c.what;
    }
}

TEST(PassthroughRequestsTest, AHungCommandFailsAfterTheRequestsTimeOut)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(
        R"(, "faults": [{"kind": "timeout", "controller": 0, "controllerCommand": "0x11", "seconds": 40}])"));
    const struct {
        std::uint16_t timeout;
        unsigned slept;
    } cases[] = {{5, 6}, {0, 40}, {60, 40}};
    for (const auto& c : cases) {
        RecordingClock clock;
        Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
        const TestSupport::Passthrough sent = sendAdjusted(identify, 512, [&](Vork::RequestBlock& r) { r.timeout = c.timeout; });
        Simulator::setSimulationClock(previous);
        EXPECT_EQ(sent.error, ETIMEDOUT) << c.timeout;
        EXPECT_EQ(clock.slept, c.slept) << c.timeout;
    }
}

std::uint32_t reportedLength(const TestSupport::Passthrough& sent)
{
    return TestSupport::fieldAt<std::uint32_t>(sent.data, totalLengthOffset);
}

std::string withIdentifyLength(const std::string& length)
{
    std::string machine = TestSupport::smallMachine();
    const std::string firmware = R"("firmware": "2.14",)";
    return machine.replace(machine.find(firmware), firmware.size(), firmware + R"( "identifyLength": )" + length + ",");
}

TEST(PassthroughRequestsTest, IdentifyControllerReportsTheMachinesTotalLength)
{
    {
        TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
        const TestSupport::Passthrough sent = TestSupport::legacyRead(0x11, 0, 1024);
        EXPECT_EQ(reportedLength(sent), 512u);
        EXPECT_EQ(sent.record.dataLength, 512);
    }
    TestSupport::SimulatedMachine machine(withIdentifyLength("2048"));
    const TestSupport::Passthrough first = TestSupport::legacyRead(0x11, 0, 512);
    EXPECT_EQ(first.commandStatus(), 0);
    EXPECT_EQ(first.record.dataLength, 512);
    EXPECT_EQ(reportedLength(first), 2048u);
    const TestSupport::Passthrough again = TestSupport::legacyRead(0x11, 0, 2048);
    EXPECT_EQ(again.commandStatus(), 0);
    EXPECT_EQ(again.record.dataLength, 2048);
    EXPECT_EQ(again.data[1023], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(again.data.begin(), again.data.begin() + 512), first.data);
}

} // namespace
