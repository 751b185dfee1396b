// The emulated controller keeps in its tuning what Set Controller Parameters (0x63), Set MNP
// Delay (0x62) and Set Cache Configuration (0xC0) write, in the machine file; a write it
// refuses leaves the file as it was.
#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// Positions in the controllers array of MACHINE. The same number addresses the controller in
// runLegacyCommand and indexes the machine read back from the file, so the array order and these
// values must change together.
constexpr unsigned TUNED = 0;
constexpr unsigned PLAIN = 1;

// The first controller has both a tuning and a noBatteryWriteCache key; the second has neither.
// The tests rest on this difference between a key that is false and a key that is absent.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "TUNED1", "firmware": "6.60", "drives": [],
     "cache": {"size": "512 MiB", "noBatteryWriteCache": false}, "tuning": {"queueDepth": 8, "monitorDelay": 30}},
    {"model": "Vantis Beltorn", "family": "legacy", "slot": 4, "serialNumber": "PLAIN1", "firmware": "2.14", "drives": [],
     "cache": {"size": "256 MiB"}}
  ]
})";

class ControllerParameterWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the store loads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // Sends a read command and copies the start of the reply into a Record. The reply buffer is
    // zeroed and 1024 bytes long, so Record has to be trivially copyable and no larger than that.
    template <class Record>
    Record read(std::uint8_t opcode, unsigned controller = TUNED)
    {
        std::vector<std::uint8_t> bytes(1024, 0);
        const Simulator::LegacyCommand command{opcode, false, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {controller, std::nullopt}, command).commandStatus, 0);
        Record record;
        std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }

    // Sends a record as the data of a write command. A size below the record's cuts it off, and a
    // larger one pads it with zeros, so a test can send a wrong length or the longer structure a
    // record claims for itself.
    template <class Record>
    Simulator::CommandOutcome write(std::uint8_t opcode, const Record& record, unsigned controller = TUNED,
                                    std::size_t size = sizeof(Record))
    {
        std::vector<std::uint8_t> bytes(size, 0);
        std::memcpy(bytes.data(), &record, std::min(size, sizeof record));
        const Simulator::LegacyCommand command{opcode, true, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
    }

    // Parses the file again instead of asking the store, so a setting held only in memory would
    // not pass. The check is EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    Simulator::ControllerTuning rereadTuning(unsigned controller = TUNED) const
    {
        const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
        EXPECT_TRUE(reread.ok) << reread.message;
        return reread.machine.controllers[controller].tuning;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // Members are built in declaration order: the path needs the folder and the store needs the
    // path. Moving them apart or swapping them would use a member before it exists.
    TestSupport::TempDirectory folder{"controller-parameters"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(ControllerParameterWritesTest, TheParameterBlockIsKeptInTheTuning)
{
    // Starting from the block the controller reports leaves the fields not set here at values it
    // gave out itself.
    CONTROLLER_PARAMETERS block = read<CONTROLLER_PARAMETERS>(0x64);
    // 0xFFFF on the wire is kept as queueDepth 0, the value the machine file calls automatic.
    block.wQueueDepth = 0xFFFF;
    // The sense is inverted: state 1 is kept as elevatorSort false.
    block.bElevatorState = 1;
    block.bRebuildPriority = 128;
    // The five bits make 0xDC. With them set, four switches read back true, while
    // requestCoalescing reads back false.
    block.bControllerConfigurationFlags = 0x04 | 0x08 | 0x10 | 0x40 | 0x80;
    block.bDriveConfigurationFlags |= 0x40;
    EXPECT_EQ(write(Simulator::SET_CONTROLLER_PARAMETERS, block).commandStatus, 0);
    const Simulator::ControllerTuning tuning = rereadTuning();
    EXPECT_EQ(tuning.queueDepth, 0u);
    EXPECT_FALSE(tuning.elevatorSort);
    EXPECT_EQ(tuning.rebuildPriority, "high");
    EXPECT_TRUE(tuning.inconsistencyRepair);
    EXPECT_TRUE(tuning.degradedPerformanceOptimization);
    EXPECT_TRUE(tuning.inconsistencyNotification);
    EXPECT_TRUE(tuning.raid1WriteBuffering);
    EXPECT_FALSE(tuning.requestCoalescing);
    EXPECT_TRUE(tuning.failDrivesWithReravErrors);
    EXPECT_EQ(tuning.monitorDelay, 30u) << "the delay is not part of the block";
    // The next read answers what was written.
    const CONTROLLER_PARAMETERS again = read<CONTROLLER_PARAMETERS>(0x64);
    // A byte comparison also covers the fields not named above. It includes the queue depth, which
    // must come back as 0xFFFF although the file holds 0.
    EXPECT_EQ(std::memcmp(&again, &block, sizeof block), 0);
}

TEST_F(ControllerParameterWritesTest, TheDelayIsKept)
{
    MNP_DELAY record{};
    // The largest delay accepted: 1441 is among the refused writes further down.
    record.wDelay = 1440;
    EXPECT_EQ(write(Simulator::SET_MNP_DELAY, record).commandStatus, 0);
    EXPECT_EQ(rereadTuning().monitorDelay, 1440u);
    EXPECT_EQ(read<MNP_STATUS>(0x72).wMNPDelay, 1440);
}

// The cache switches of the record the controller is given, where its firmware has them.
TEST_F(ControllerParameterWritesTest, TheCacheSwitchesAreKeptFromTheCacheRecord)
{
    // Bit 27 tells the two firmwares apart, which is why the same write below is expected to end
    // differently on each controller.
    EXPECT_NE(read<IDENTIFY_CONTROLLER>(0x11).dwYetMoreControllerFlags & (1U << 27), 0u);
    EXPECT_EQ(read<IDENTIFY_CONTROLLER>(0x11, PLAIN).dwYetMoreControllerFlags & (1U << 27), 0u);
    for (unsigned controller : {TUNED, PLAIN}) {
        CACHE_CONFIG_STATUS record = read<CACHE_CONFIG_STATUS>(0xC1, controller);
        EXPECT_EQ(record.bCacheConfigurationFlags & 0x06, 0) << controller;
        // Bit 0x02 is kept as the cache's noBatteryWriteCache and bit 0x04 as the tuning's
        // waitForCacheRoom.
        record.bCacheConfigurationFlags |= 0x02 | 0x04;
        // The length sent is the one the record states for itself. The plain controller also
        // answers with status 0, although it keeps neither switch.
        EXPECT_EQ(write(0xC0, record, controller, record.dwTotalStructureLength).commandStatus, 0) << controller;
    }
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_TRUE(reread.machine.controllers[TUNED].tuning.waitForCacheRoom);
    EXPECT_EQ(reread.machine.controllers[TUNED].cache.noBatteryWriteCache, std::optional<bool>(true));
    EXPECT_FALSE(reread.machine.controllers[PLAIN].cache.noBatteryWriteCache.has_value()) << "its firmware has no such switch";
    // The write must not give a controller a tuning it did not have.
    EXPECT_FALSE(reread.machine.controllers[PLAIN].tuning.present);
    EXPECT_EQ(Simulator::writeMachine(reread.machine), fileText()) << "the file reads back as written";
    EXPECT_EQ(read<CACHE_CONFIG_STATUS>(0xC1).bCacheConfigurationFlags & 0x06, 0x06);
    EXPECT_EQ(read<CACHE_CONFIG_STATUS>(0xC1, PLAIN).bCacheConfigurationFlags & 0x06, 0);
}

TEST(NoBatteryWriteCacheFile, ASwitchThatIsNoFlagIsRefused)
{
    // The text goes straight to the reader, so neither a file nor the fixture is needed. The
    // string "on" is refused with the full path of the key in the message.
    const Simulator::MachineReadResult result = Simulator::readMachine(
        R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "S1", "firmware": "6.60",
            "drives": [], "cache": {"size": "512 MiB", "noBatteryWriteCache": "on"}}]})",
        "m.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "machine file m.json: $.controllers[0].cache.noBatteryWriteCache: expected true or false");
}

TEST_F(ControllerParameterWritesTest, ARefusedWriteLeavesTheMachineFileAsItWas)
{
    const std::string before = fileText();
    CONTROLLER_PARAMETERS badDepth = read<CONTROLLER_PARAMETERS>(0x64);
    // Twice the largest queue depth, 32.
    badDepth.wQueueDepth = 64;
    MNP_DELAY tooLong{};
    tooLong.wDelay = 1441;
    MNP_DELAY plainDelay{};
    plainDelay.wDelay = 10;
    EXPECT_NE(write(Simulator::SET_CONTROLLER_PARAMETERS, badDepth).commandStatus, 0);
    // The block is unchanged from what the controller reported, so only its length of 100 bytes
    // can cause the refusal.
    EXPECT_NE(write(Simulator::SET_CONTROLLER_PARAMETERS, read<CONTROLLER_PARAMETERS>(0x64), TUNED, 100).commandStatus, 0);
    EXPECT_NE(write(Simulator::SET_MNP_DELAY, tooLong).commandStatus, 0);
    // The value 10 is well below the 1440 limit; what differs here is the controller, which has no
    // tuning to hold a delay.
    EXPECT_NE(write(Simulator::SET_MNP_DELAY, plainDelay, PLAIN).commandStatus, 0);
    CACHE_CONFIG_STATUS overCommitted = read<CACHE_CONFIG_STATUS>(0xC1);
    // 51 and 50 percent add up to 101, more than the whole cache.
    overCommitted.bPercentReadCache = 51;
    overCommitted.bPercentWriteCache = 50;
    EXPECT_NE(write(0xC0, overCommitted, TUNED, overCommitted.dwTotalStructureLength).commandStatus, 0);
    // One comparison after all five writes is enough, since a change kept from one of them would
    // show in the text.
    EXPECT_EQ(fileText(), before);
}

// A controller without tuning takes the block but keeps none of the tuning in it.
TEST_F(ControllerParameterWritesTest, AControllerWithoutTuningKeepsNothingOfIt)
{
    const std::string before = fileText();
    CONTROLLER_PARAMETERS block = read<CONTROLLER_PARAMETERS>(0x64, PLAIN);
    // On the tuned controller this value turns elevatorSort off. Here the write succeeds with
    // status 0 and the file text still stays the same, unlike the delay, which this controller
    // refuses outright.
    block.bElevatorState = 1;
    EXPECT_EQ(write(Simulator::SET_CONTROLLER_PARAMETERS, block, PLAIN).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

} // namespace
