// The emulated controller erases an unassigned drive on the machine's clock once Erase Drive
// names it: the erase progress report shows it erasing at the percent its time gives, then
// completed; the clearing word aborts a running erase and returns an ended one to service;
// every request the controller refuses leaves the machine file as it was, and the machine
// file keeps an erase's start and length. A logical drive whose erase has completed is
// deleted.
#include "simulator/devices/controllers/DriveEraseCommands.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/LogicalDriveEraseCompletion.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// The two commands share one record layout: a request is the progress report sent back with its
// words changed.
constexpr std::uint8_t SENSE_ERASE_PROGRESS = 0xE5;
constexpr std::uint8_t ERASE_DRIVE = 0xE4;
// The time at which the clock stands when a test begins. Checks add to it, so no result depends on
// the real time.
constexpr std::uint64_t START = 1800000000;
constexpr std::uint32_t RECORD_BYTES = 2048;
// 300 GB at 100 MiB a second.
constexpr std::uint64_t ERASE_SECONDS = 2862;

// The words of the record: the state in bits 0 to 2, the pattern less one in bits 5 to 7, the
// percent in bits 8 to 14.
constexpr std::uint16_t QUEUE_ERASE = 0x0001;
// The same low bits mean different things by direction: 2 in a request clears an erase, while 2 in
// a report says that one is running.
constexpr std::uint16_t CLEAR = 0x0002;
constexpr std::uint16_t ERASING = 2;
constexpr std::uint16_t COMPLETED = 3;
constexpr std::uint16_t ABORTED = 5;

// Builds the word a report should show. For word(ERASING, 3, 50) that is 2 | 2 << 5 | 50 << 8, or
// 0x3242. The pattern must be at least 1, since 0 less one wraps to a huge unsigned value and sets
// unrelated bits. A percent up to 100 fits in its seven bits and leaves bit 15 clear.
std::uint16_t word(std::uint16_t state, unsigned pattern, unsigned percent)
{
    return static_cast<std::uint16_t>(state | (pattern - 1) << 5 | percent << 8);
}

// Time moves only when a test assigns now. Sleeping returns at once and does not advance it, so an
// erase of many minutes is checked without waiting.
class StandingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned) override {}
    std::uint64_t nowSeconds() override { return now; }
    std::uint64_t now = START;
};

// Slot 3 erases drives; drives 0 and 1 form an array, 2 is its spare, 3 and 4 are
// unassigned, 4 failed. Slot 5 does not erase.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "features": ["driveErase"],
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 5, "size": "300 GB", "type": "sas", "serialNumber": "D5", "model": "TARSEL DG0300", "status": "failed"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "spares": ["1I:1:3"], "logicalDrives": [{"raid": "1", "size": "100 GB"}]}]
  }, {
    "model": "Vantis Beltorn", "family": "legacy", "slot": 5, "serialNumber": "SERIAL02", "firmware": "2.14",
    "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "E1", "model": "TARSEL DG0300"}]
  }]})";

// Runs each test on its own machine file with the standing clock in place of the simulator's.
// Tests make requests with request, move the clock, and read the result through shown, the store
// or the file text.
class DriveEraseCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call hands back the clock it replaces, which is kept for TearDown.
        m_replaced = Simulator::setSimulationClock(&clock);
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }
    // Puts the earlier clock back while the fixture still exists. Without this the simulator would
    // keep pointing at a clock destroyed with the test.
    void TearDown() override { Simulator::setSimulationClock(m_replaced); }

    // Reading the report can itself change the machine: a logical drive whose erase has run its
    // time is deleted by this command.
    std::vector<std::uint8_t> progress(unsigned controller = 0)
    {
        std::vector<std::uint8_t> record(RECORD_BYTES, 0);
        const Simulator::LegacyCommand command{SENSE_ERASE_PROGRESS, false, 0, 0, 0, record.data(), RECORD_BYTES};
        // The controller without drive erase must answer too, because request builds its record
        // from this report for either controller.
        EXPECT_EQ(Simulator::runLegacyCommand(store, Simulator::ControllerPath{controller, std::nullopt}, command).commandStatus, 0);
        return record;
    }

    // Reads four bytes, lowest first: 00 02 00 00 gives 512. The field at 0 holds the offset of
    // the physical drives' words and the field at 4 that of the logical drives' words.
    static std::uint32_t offsetAt(const std::vector<std::uint8_t>& record, std::size_t field)
    {
        return static_cast<std::uint32_t>(record[field] | record[field + 1] << 8 | record[field + 2] << 16 | record[field + 3] << 24);
    }

    // The physical drive's word as the report shows it.
    std::uint16_t shown(unsigned drive)
    {
        const std::vector<std::uint8_t> record = progress();
        // Each drive has a two-byte word, so the word of drive 3 starts 6 bytes into the table.
        const std::uint32_t at = offsetAt(record, 0) + 2 * drive;
        // Access through at throws if the reported offset leads outside the record, so a wrong
        // offset fails the test instead of reading stray memory.
        return static_cast<std::uint16_t>(record.at(at) | record.at(at + 1) << 8);
    }

    // A request made of the report with every word zero but the one given.
    std::uint16_t request(bool logical, unsigned index, std::uint16_t value, unsigned controller = 0)
    {
        // Starting from a fresh report keeps the header and table offsets as the controller itself
        // wrote them.
        std::vector<std::uint8_t> record = progress(controller);
        for (const std::size_t field : {std::size_t{0}, std::size_t{4}}) {
            // Clears 32 words, 64 bytes, in both tables, so that states left in the report are not
            // sent back as requests. An index given to this method has to stay below 32 for its
            // word to be inside the cleared range.
            const std::uint32_t at = offsetAt(record, field);
            std::fill(record.begin() + at, record.begin() + at + 2 * 32, 0);
        }
        const std::uint32_t at = offsetAt(record, logical ? 4 : 0) + 2 * index;
        // The word is stored low byte first, matching how shown reads it.
        record[at] = static_cast<std::uint8_t>(value);
        record[at + 1] = static_cast<std::uint8_t>(value >> 8);
        const Simulator::LegacyCommand command{ERASE_DRIVE, true, 0, 0, 0, record.data(), RECORD_BYTES};
        return Simulator::runLegacyCommand(store, Simulator::ControllerPath{controller, std::nullopt}, command).commandStatus;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // The clock is declared before the store and so outlives it. The folder, file and store follow
    // in the order in which each needs the one before.
    StandingClock clock;
    TestSupport::TempDirectory folder{"drive-erase-commands"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};

private:
    Simulator::SimulationClock* m_replaced = nullptr;
};

TEST_F(DriveEraseCommandsTest, AnErasedDriveShowsItsProgressOnTheClockThenCompletes)
{
    // 0x40 puts 2 in the pattern bits, which stands for pattern 3. A request without these bits
    // means pattern 1, and 0x20 means pattern 2.
    ASSERT_EQ(request(false, 3, QUEUE_ERASE | 0x40), 0);
    struct Moment {
        std::uint64_t after;
        std::uint16_t word;
    };
    // The percent is rounded down: 1431 of 2862 seconds is exactly 50, and 2861 of 2862 is 99.97,
    // shown as 99. Only the full time gives 100 and the completed state.
    const Moment moments[] = {
        {0, word(ERASING, 3, 0)},
        {ERASE_SECONDS / 2, word(ERASING, 3, 50)},
        {ERASE_SECONDS - 1, word(ERASING, 3, 99)},
        {ERASE_SECONDS, word(COMPLETED, 3, 100)},
    };
    for (const Moment& moment : moments) {
        // No command is sent between the moments except the report, so the progress has to come
        // from the clock alone.
        clock.now = START + moment.after;
        EXPECT_EQ(shown(3), moment.word) << moment.after;
    }
    EXPECT_EQ(shown(4), 0) << "other drives are not touched";
    const Simulator::EraseDescription& kept = store.machine().controllers.at(0).drives.at(3).health.erase;
    // The start and length stay as they were when the erase was queued, even after it has been
    // reported as completed. 300,000,000,000 bytes at 104,857,600 a second is 2861.02 seconds,
    // rounded up to 2862.
    EXPECT_EQ(kept.startedAt, START);
    EXPECT_EQ(kept.seconds, ERASE_SECONDS);
}

TEST_F(DriveEraseCommandsTest, TheClearingWordAbortsARunningEraseAndReturnsAnEndedOne)
{
    ASSERT_EQ(request(false, 3, QUEUE_ERASE), 0);
    clock.now = START + ERASE_SECONDS / 2;
    // On a running erase the clearing word only stops it. The record of the erase stays until a
    // second clear.
    ASSERT_EQ(request(false, 3, CLEAR), 0);
    // Moves well past the time at which the erase would have ended, to show that an aborted erase
    // no longer follows the clock.
    clock.now = START + 2 * ERASE_SECONDS;
    EXPECT_EQ(shown(3), word(ABORTED, 1, 50)) << "an aborted erase stands where it was stopped";
    // The erase has ended by now, so the same word removes its record and the report shows 0.
    ASSERT_EQ(request(false, 3, CLEAR), 0);
    EXPECT_EQ(shown(3), 0);
    EXPECT_FALSE(store.machine().controllers.at(0).drives.at(3).health.erase.present());

    ASSERT_EQ(request(false, 3, QUEUE_ERASE | 0x20), 0) << "a drive back in service may be erased again";
    // The second erase was queued at START + 2 * ERASE_SECONDS, so adding its length lands exactly
    // on its end.
    clock.now += ERASE_SECONDS;
    EXPECT_EQ(shown(3), word(COMPLETED, 2, 100));
    // A completed erase needs just one clear, unlike a running one, which takes one to stop and
    // one to remove.
    ASSERT_EQ(request(false, 3, CLEAR), 0);
    EXPECT_FALSE(store.machine().controllers.at(0).drives.at(3).health.erase.present());
}

TEST_F(DriveEraseCommandsTest, RefusedRequestsLeaveTheMachineFileAsItWas)
{
    // Leaves drive 3 erasing for the cases below. The file text is taken after this, so it already
    // holds that erase.
    ASSERT_EQ(request(false, 4 - 1, QUEUE_ERASE), 0);
    const std::string before = fileText();
    struct Case {
        const char* what;
        bool logical;
        unsigned index;
        // The raw request word. 0x8021 is the logical drive's flag 0x8000, pattern 2 in 0x20 and
        // the start in 1. 0x0081 has 4 in its pattern bits, which would be pattern 5.
        std::uint16_t word;
        // The position in the controllers list, not the slot number: 1 is the controller in slot
        // 5.
        unsigned controller;
    };
    const Case cases[] = {
        {"a drive of an array", false, 0, QUEUE_ERASE, 0},
        {"a spare", false, 2, QUEUE_ERASE, 0},
        {"a failed drive", false, 4, QUEUE_ERASE, 0},
        {"a drive that is erasing", false, 3, QUEUE_ERASE, 0},
        {"a sanitize method", false, 4 - 1 + 0, 0x0091, 0},
        {"a pattern beyond the four", false, 3, 0x0081, 0},
        {"a word that is no request", false, 3, 0x0004, 0},
        {"a clear on a drive without an erase", false, 1, CLEAR, 0},
        {"a drive the controller does not have", false, 20, QUEUE_ERASE, 0},
        {"a logical drive's start without its flag", true, 0, 0x0021, 0},
        {"a physical drive's start with the logical drive's flag", false, 3, 0x8021, 0},
        {"a logical drive the controller does not have", true, 5, 0x8021, 0},
        {"an empty request", false, 3, 0, 0},
        {"a controller without drive erase", false, 0, QUEUE_ERASE, 1},
    };
    // The cases share one store and are not reset between runs, so a request that changed anything
    // would also fail the file check of the cases after it.
    for (const Case& c : cases) {
        EXPECT_NE(request(c.logical, c.index, c.word, c.controller), 0) << c.what;
        EXPECT_EQ(fileText(), before) << c.what;
    }
}

TEST_F(DriveEraseCommandsTest, ALogicalDriveErasesInItsStatusAndIsBackInServiceOnceCleared)
{
    // Returns a copy and looks the drive up again on each call, so each check sees the state after
    // the latest request.
    const auto logicalDrive = [&]() { return store.machine().controllers.at(0).arrays.at(0).logicalDrives.at(0); };
    const auto shownLogical = [&]() {
        const std::vector<std::uint8_t> record = progress();
        // The field at 4 leads to the logical drives' table, whose first word belongs to logical
        // drive 0.
        const std::uint32_t at = offsetAt(record, 4);
        return static_cast<std::uint16_t>(record.at(at) | record.at(at + 1) << 8);
    };
    // Starting a logical drive's erase needs the 0x8000 flag, while the clearing words further
    // down work without it.
    ASSERT_EQ(request(true, 0, 0x8000 | QUEUE_ERASE | 0x20), 0);
    EXPECT_EQ(logicalDrive().status, "erasing");
    // 100 GB at 100 MiB a second.
    constexpr std::uint64_t seconds = 954;
    clock.now = START + seconds / 2;
    // Half of 954 seconds is 477, exactly 50 percent.
    EXPECT_EQ(shownLogical(), word(ERASING, 2, 50));
    EXPECT_NE(request(true, 0, 0x8000 | QUEUE_ERASE), 0) << "an erasing logical drive is not erased again";
    ASSERT_EQ(request(true, 0, CLEAR), 0);
    EXPECT_EQ(shownLogical(), word(ABORTED, 2, 50));
    // The first clear stopped the erase at 50 percent. This one removes it and brings the status
    // back from the erase to "ok".
    ASSERT_EQ(request(true, 0, CLEAR), 0);
    EXPECT_EQ(logicalDrive().status, "ok");
    EXPECT_FALSE(logicalDrive().health.erase.present());
}

TEST_F(DriveEraseCommandsTest, ALogicalDriveWhoseEraseHasCompletedIsDeleted)
{
    ASSERT_EQ(request(true, 0, 0x8000 | QUEUE_ERASE | 0x20), 0);
    // 100 GB at 100 MiB a second.
    constexpr std::uint64_t seconds = 954;
    // One second short of the end, the last moment at which the logical drive must still be there.
    clock.now = START + seconds - 1;
    const std::string erasing = fileText();
    // Called only for its effect on the machine: the report is what would delete the drive if its
    // time had run.
    progress();
    EXPECT_EQ(fileText(), erasing) << "an erase that has not run its time changes nothing";
    ASSERT_EQ(store.machine().controllers.at(0).arrays.size(), 1u);

    clock.now = START + seconds;
    // The deletion happens within this command, so the reply already leaves out the drive whose
    // erase has just completed.
    const std::vector<std::uint8_t> record = progress();
    const std::uint32_t at = offsetAt(record, 4);
    EXPECT_EQ(record.at(at) | record.at(at + 1) << 8, 0) << "the deleted drive has no erase to report";
    // The array held this one logical drive, and an array left with none is removed too.
    EXPECT_TRUE(store.machine().controllers.at(0).arrays.empty()) << "its array went with it";
    EXPECT_NE(fileText(), erasing);

    // The next process reads the file without the drive.
    Simulator::MachineStore next{file};
    std::string message;
    ASSERT_TRUE(next.load(message)) << message;
    EXPECT_TRUE(next.machine().controllers.at(0).arrays.empty());
    // This request goes to the first store, whose machine has no logical drive 0 any more.
    EXPECT_NE(request(true, 0, CLEAR), 0) << "the deleted drive cannot be returned to service";
}

// Calls the deletion directly on a controller built in memory, with the time passed in, so neither
// a clock nor a file takes part.
TEST(LogicalDriveEraseCompletion, OnlyDrivesWhoseEraseHasCompletedAreDeleted)
{
    const auto erase = [](const char* state, std::uint64_t startedAt, std::uint64_t seconds) {
        Simulator::EraseDescription e;
        e.state = state;
        e.startedAt = startedAt;
        e.seconds = seconds;
        return e;
    };
    Simulator::ControllerDescription controller;
    Simulator::ArrayDescription array;
    array.logicalDrives.resize(4);
    // The numbers identify the survivors, because positions shift when a drive is taken out of the
    // list.
    for (unsigned n = 0; n < 4; ++n)
        array.logicalDrives[n].number = n;
    array.logicalDrives[0].health.erase = erase("erasing", 100, 10);       // completed at 110
    array.logicalDrives[1].health.erase = erase("erasing", 100, 50);       // still running
    Simulator::EraseDescription aborted;
    aborted.state = "aborted";
    aborted.percent = 30;
    array.logicalDrives[2].health.erase = aborted;                          // stopped, kept
    controller.arrays.push_back(array);

    // At time 120 the first erase is over, as 100 + 10 is 110, while the second runs until 150.
    // The aborted drive and the fourth, which has no erase, must stay as well.
    EXPECT_TRUE(Simulator::deleteErasedLogicalDrives(controller, 120));
    ASSERT_EQ(controller.arrays.size(), 1u);
    std::vector<unsigned> left;
    for (const Simulator::LogicalDriveDescription& drive : controller.arrays[0].logicalDrives)
        left.push_back(drive.number);
    // The remaining drives keep their numbers; they are not counted anew from 0.
    EXPECT_EQ(left, (std::vector<unsigned>{1, 2, 3}));
    // The result tells whether anything was deleted, so a repeat at the same time gives false.
    EXPECT_FALSE(Simulator::deleteErasedLogicalDrives(controller, 120)) << "nothing left to delete";
}

TEST_F(DriveEraseCommandsTest, ARequestNamingTwoDrivesIsRefused)
{
    const std::string before = fileText();
    std::vector<std::uint8_t> record = progress();
    const std::uint32_t at = offsetAt(record, 0);
    // QUEUE_ERASE fits in the low byte, and the high byte is already 0 because neither drive has
    // an erase in the report.
    record[at + 2 * 3] = QUEUE_ERASE;
    record[at + 2 * 4] = QUEUE_ERASE;
    const Simulator::LegacyCommand command{ERASE_DRIVE, true, 0, 0, 0, record.data(), RECORD_BYTES};
    EXPECT_NE(Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command).commandStatus, 0);
    // Gives a length of 16 for the same buffer: the controller must refuse a request shorter than
    // the record.
    const Simulator::LegacyCommand truncated{ERASE_DRIVE, true, 0, 0, 0, record.data(), 16};
    EXPECT_NE(Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, truncated).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

// Puts the text in unquoted as the drive's erase value, so it has to be a complete JSON object.
// The machine has one controller with one drive, which makes the path to it
// $.controllers[0].drives[0].erase.
std::string machineWithErase(const std::string& erase)
{
    return R"({"controllers": [{"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "S", "firmware": "2.14",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M",
                    "erase": )" +
           erase + "}]}]}";
}

TEST(DriveEraseFields, AnEraseOnTheClockIsReadAndWrittenBack)
{
    struct Case {
        const char* erase;
    };
    const Case cases[] = {
        {R"({"state": "erasing", "pattern": 3, "startedAt": 1800000000, "seconds": 2862})"},
        {R"({"state": "erasing", "pattern": 2, "percent": 40, "startedAt": 1800000000, "seconds": 10})"},
        {R"({"state": "aborted", "pattern": 1, "percent": 25})"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult first = Simulator::readMachine(machineWithErase(c.erase), "machine.json");
        ASSERT_TRUE(first.ok) << first.message;
        const std::string written = Simulator::writeMachine(first.machine);
        const Simulator::MachineReadResult second = Simulator::readMachine(written, "machine.json");
        ASSERT_TRUE(second.ok) << second.message;
        // Compares the second writing with the first and not with the case text, since the writer
        // may lay out or fill in fields differently from the input.
        EXPECT_EQ(Simulator::writeMachine(second.machine), written) << c.erase;
        const Simulator::EraseDescription& erase = second.machine.controllers.at(0).drives.at(0).health.erase;
        const Simulator::EraseDescription& original = first.machine.controllers.at(0).drives.at(0).health.erase;
        EXPECT_EQ(erase.startedAt, original.startedAt) << c.erase;
        EXPECT_EQ(erase.seconds, original.seconds) << c.erase;
        // Only the second and third cases state a percent. Whether it was stated has to survive
        // the round trip as well as the times do.
        EXPECT_EQ(erase.percentGiven, original.percentGiven) << c.erase;
    }
}

TEST(DriveEraseFields, AnEraseThatCannotRunOnTheClockIsRefusedByName)
{
    struct Case {
        const char* erase;
        const char* message;
    };
    // Each message is the path of the field at fault: a start time on an erase that is not
    // running, a length of zero, a length without a start, and a start that is no number.
    const Case cases[] = {
        {R"({"state": "completed", "startedAt": 1800000000})", "$.controllers[0].drives[0].erase.startedAt"},
        {R"({"state": "erasing", "startedAt": 1800000000, "seconds": 0})", "$.controllers[0].drives[0].erase.seconds"},
        {R"({"state": "erasing", "seconds": 5})", "$.controllers[0].drives[0].erase.seconds"},
        {R"({"state": "erasing", "startedAt": "soon"})", "$.controllers[0].drives[0].erase.startedAt"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWithErase(c.erase), "machine.json");
        EXPECT_FALSE(result.ok) << c.erase;
        EXPECT_NE(result.message.find("machine.json"), std::string::npos) << result.message;
        // The whole path is looked for, so the message must lead to the exact drive and field and
        // not merely mention an erase.
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
}

} // namespace
