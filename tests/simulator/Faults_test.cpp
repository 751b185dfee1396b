/*
 * Drives a simulated machine whose description carries faults, and checks what a sender of
 * commands sees: statuses, sense bytes, time-outs, cut or altered replies and a controller that
 * disappears. A test builds the machine from JSON text, sends passthrough commands to it and reads
 * the result, plus the record files the machine writes in its folder. Tests of hangs may also
 * replace the process's simulation clock, and must put the previous one back before their own
 * clock goes out of scope.
 */
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/SimulationClock.h"
#include "support/SimulatedMachine.h"

namespace {

// Adds up the seconds it is asked to sleep and returns at once, so a test can check the length of
// a hang without waiting for it.
class RecordingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { slept += seconds; }
    unsigned slept = 0;
};

// The added text starts with a comma because it continues the members of a JSON object; `fault` is
// one whole object, braces included.
std::string withFault(const std::string& fault) { return TestSupport::smallMachine(", \"faults\": [" + fault + "]"); }

TEST(FaultsTest, StatusFaultAnswersTheGivenStatusAndSense)
{
    TestSupport::SimulatedMachine machine(withFault(
        R"({"kind": "status", "controller": 0, "controllerCommand": "0x11", "commandStatus": 1, "scsiStatus": 2, "sense": "700006000000000A00000000290000"})"));
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x11, 0, 512);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 1);
    EXPECT_EQ(sent.scsiStatus(), 2);
    // The 30 hexadecimal digits of the fault's sense make 15 bytes, 70 00 06 and so on, with 29 at
    // index 12.
    EXPECT_EQ(sent.record.error.senseLength, 15);
    EXPECT_EQ(sent.record.error.senseData[12], 0x29);
    EXPECT_EQ(sent.data[0], 0); // no data moved
    // A command the fault does not name still succeeds on the same controller.
    EXPECT_EQ(TestSupport::legacyRead(0x10, 0, 512).commandStatus(), 0);
}

TEST(FaultsTest, TimeOutSleepsOnTheClockAndNeverCompletes)
{
    TestSupport::SimulatedMachine machine(withFault(R"({"kind": "timeout", "controller": 0, "scsiCommand": "0x12", "seconds": 40})"));
    RecordingClock clock;
    // The simulator keeps a plain pointer to a local object here, so the previous clock is
    // restored right after the send, before any check.
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    const TestSupport::Passthrough sent = TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, std::vector<std::uint8_t>(36), false);
    Simulator::setSimulationClock(previous);
    EXPECT_EQ(sent.result, -1);
    EXPECT_EQ(sent.error, ETIMEDOUT);
    EXPECT_EQ(clock.slept, 40u);
}

// On the machine's clock a hang costs no real time: the simulation clock never sleeps, while
// the machine's clock and the host's move on by the hang. Each hang adds its seconds to the
// fault's record beside the machine file.
TEST(FaultsTest, TimeOutOnTheMachinesClockSleepsNotAndIsRecorded)
{
    TestSupport::SimulatedMachine machine(withFault(
        R"({"kind": "timeout", "controller": 0, "scsiCommand": "0x12", "seconds": 40, "clock": "machine", "record": "hangs"})"));
    RecordingClock clock;
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    // Taken as a baseline, so that the check below holds whatever hangs were counted before this
    // test.
    const std::int64_t hungBefore = Simulator::machineClockHangs();
    timespec hostBefore{};
    machine.host().clock_gettime(CLOCK_REALTIME, &hostBefore);
    for (int send = 0; send < 2; ++send) {
        const TestSupport::Passthrough sent =
            TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, std::vector<std::uint8_t>(36), false);
        EXPECT_EQ(sent.result, -1);
        EXPECT_EQ(sent.error, ETIMEDOUT);
    }
    timespec hostAfter{};
    machine.host().clock_gettime(CLOCK_REALTIME, &hostAfter);
    Simulator::setSimulationClock(previous);
    EXPECT_EQ(clock.slept, 0u);
    // Two sends of 40 seconds make 80 seconds, counted in nanoseconds. The product, 80000000000,
    // does not fit in 32 bits, hence the 64-bit factor.
    EXPECT_EQ(Simulator::machineClockHangs() - hungBefore, std::int64_t{80} * 1000000000);
    // The check is for at least 80 because time may also pass between the two readings; dropping
    // the nanoseconds cannot bring a span of 80 seconds or more below 80.
    EXPECT_GE(hostAfter.tv_sec - hostBefore.tv_sec, 80);
    EXPECT_EQ(TestSupport::fileText(machine.folder().file("hangs")), "40\n40\n");
}

// A hang cut short by the request's time-out is recorded as long as it lasted.
TEST(FaultsTest, TheRecordHoldsTheHangAsTheRequestsTimeOutCutIt)
{
    TestSupport::SimulatedMachine machine(withFault(
        R"({"kind": "timeout", "controller": 0, "controllerCommand": "0x11", "seconds": 600, "clock": "machine", "record": "hangs"})"));
    // The last argument, 5, is the request's time-out. It ends the hang long before the fault's
    // 600 seconds, and the record then holds 6.
    const TestSupport::Passthrough sent = TestSupport::sendPassthrough(
        TestSupport::legacyCdb(0x11, false, 0, 0, 512), std::vector<std::uint8_t>(512), false, nullptr, "/dev/tvork/c0d0", 5);
    EXPECT_EQ(sent.error, ETIMEDOUT);
    EXPECT_EQ(TestSupport::fileText(machine.folder().file("hangs")), "6\n");
}

TEST(FaultsTest, ShortReplyIsAnUnderrun)
{
    TestSupport::SimulatedMachine machine(withFault(R"({"kind": "short", "controller": 0, "controllerCommand": "0x11", "length": 100})"));
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x11, 0, 512);
    EXPECT_EQ(sent.commandStatus(), 2);
    EXPECT_EQ(sent.record.dataLength, 100);
    // The field at 196 lies beyond the 100 bytes that moved, so it reads 0, while byte 0 lies
    // within them and has its value.
    EXPECT_EQ(TestSupport::fieldAt<std::uint32_t>(sent.data, 196), 0u);
    EXPECT_EQ(sent.data[0], 2);
}

TEST(FaultsTest, GarbledReplyChangesTheBytes)
{
    TestSupport::SimulatedMachine machine(withFault(R"({"kind": "garbled", "controller": 0, "controllerCommand": "0x11"})"));
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x11, 0, 512);
    // The command status reports success, so the altered bytes are the sole sign of this fault.
    EXPECT_EQ(sent.commandStatus(), 0);
    EXPECT_NE(TestSupport::fieldAt<std::uint32_t>(sent.data, 196), 512u);
}

TEST(FaultsTest, ControllerVanishesBetweenDiscoveries)
{
    TestSupport::SimulatedMachine machine(withFault(R"({"kind": "vanish", "controller": 0, "afterDiscoveries": 1})"));
    Platform::HostIo& host = Platform::host();
    // Looking up the /proc entry counts as a discovery. The fault allows one, so the first lookup
    // succeeds and the second fails, after which the device node cannot be opened either.
    EXPECT_EQ(host.access("/proc/driver/tvork/tvork0", F_OK), 0);
    EXPECT_EQ(host.access("/proc/driver/tvork/tvork0", F_OK), -1);
    EXPECT_EQ(host.open("/dev/tvork/c0d0", O_RDONLY), -1);
}

// A machine with a command record notes every command its controllers receive, faulted or not,
// in the form a fault names it, and keeps the record's name on write-back.
TEST(FaultsTest, TheCommandRecordNotesEveryCommandAsAFaultNamesIt)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(
        R"(, "commandRecord": "sent", "faults": [{"kind": "status", "controller": 0, "controllerCommand": "0x11", "commandStatus": 4}])"));
    EXPECT_EQ(TestSupport::legacyRead(0x11, 0, 512).commandStatus(), 4);
    EXPECT_EQ(TestSupport::legacyRead(0x10, 0, 512).commandStatus(), 0);
    // The result is not checked: this send is here to give the record a scsiCommand line after the
    // two controllerCommand lines. The expected text also fixes the order, which is that of
    // sending.
    TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, std::vector<std::uint8_t>(36), false);
    EXPECT_EQ(TestSupport::fileText(machine.folder().file("sent")),
              "0 controllerCommand 0x11\n0 controllerCommand 0x10\n0 scsiCommand 0x12\n");
}

} // namespace
