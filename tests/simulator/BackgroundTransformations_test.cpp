// The emulated controller carries a geometry change out in the background: the new layout
// stands in the records at once, the logical drives report the transformation (status and
// blocks left) while it runs on the machine's clock, one after another in the array, and are
// at rest once it has run its time; pause and resume hold and release it; the machine file
// keeps it all, and a change the controller refuses leaves the file as it was.
#include "simulator/devices/controllers/BackgroundTransformations.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/ControllerCommands.h"
#include "support/FileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::uint8_t SENSE_LOGICAL_DRIVE_STATUS = 0x12;
constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SET_CONFIGURATION = 0x51;
constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
constexpr std::uint8_t PAUSE = 0x98;
constexpr std::uint8_t RESUME = 0x99;
// The clock stands here until a test moves it, so a change sent before that must carry exactly
// this value as its startedAt.
constexpr std::uint64_t START = 1800000000;

constexpr std::uint8_t OK = 0;
constexpr std::uint8_t INTERIM_RECOVERY = 3;
constexpr std::uint8_t READY_FOR_RECOVERY = 4;
constexpr std::uint8_t RECOVERING = 5;
constexpr std::uint8_t EXPANDING = 10;
constexpr std::uint8_t QUEUED_FOR_EXPANSION = 12;
// Reported as the rebuilding drive while nothing is being rebuilt, an expansion included.
constexpr std::uint8_t NO_DRIVE = 0xFF;
// Joined to the drive index in the status record: drive 6 is reported as 6 | 0x80 = 0x86.
constexpr std::uint8_t LEGACY_INDEX_BIT = 0x80;

// 100 MiB a second: 100 GB (195312500 blocks) take 954 seconds, 50 GB 477, and a rebuild of
// 20 GB per drive 191.
constexpr std::uint64_t FIRST_SECONDS = 954;
// Times are rounded up to whole seconds: 50 GB at 104857600 bytes a second is 476.8, hence 477,
// just as 953.7 gives 954 above.
constexpr std::uint64_t SECOND_SECONDS = 477;
constexpr std::uint64_t REBUILD_SECONDS = 191;
constexpr std::uint64_t FIRST_BLOCKS = 195312500;

// A clock that stands where the test puts it.
class StandingClock : public Simulator::SimulationClock {
public:
    // Sleeping does not move the time, so a transformation advances only when a test assigns now.
    void sleepSeconds(unsigned) override {}
    std::uint64_t nowSeconds() override { return now; }
    std::uint64_t now = START;
};

// Array A: RAID 5 on drives 0 to 2 with logical drives 0 (100 GB) and 1 (50 GB); array B:
// RAID 1 on drives 4 and 5, drive 5 failed, with logical drive 2; drives 3 and 6 unassigned.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 5, "size": "300 GB", "type": "sas", "serialNumber": "D5", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 6, "size": "300 GB", "type": "sas", "serialNumber": "D6", "model": "TARSEL DG0300", "status": "failed"},
      {"port": "1I", "box": 1, "bay": 7, "size": "300 GB", "type": "sas", "serialNumber": "D7", "model": "TARSEL DG0300"}
    ],
    "arrays": [
      {"drives": ["1I:1:1", "1I:1:2", "1I:1:3"], "logicalDrives": [
        {"raid": "5", "size": "100 GB"}, {"raid": "5", "size": "50 GB"}]},
      {"drives": ["1I:1:5", "1I:1:6"], "logicalDrives": [
        {"number": 2, "raid": "1", "size": "20 GB", "status": "interim recovery"}]}]
  }]})";

// Drive d is bit d % 8 of byte d / 8, so drives 4 and 6 give 0x50 in byte 0. The map is cleared
// first, otherwise drives of the reported record would stay assigned. The caller must keep each d
// below 8 * bytes, as nothing checks it here.
void setMap(std::uint8_t* map, std::size_t bytes, const std::vector<unsigned>& drives)
{
    std::memset(map, 0, bytes);
    for (unsigned d : drives)
        map[d / 8] = static_cast<std::uint8_t>(map[d / 8] | 1U << (d % 8));
}

// The changes the planner commits, each on the record the controller reported.
void onDrives(LOGICAL_DRIVE_CONFIG& record, const std::vector<unsigned>& drives)
{
    // The old map is emptied so that it cannot contradict the big one, which alone names the
    // drives from here on.
    record.dwDriveAssignmentMap = 0;
    setMap(record.pbBigDriveAssignmentMap, sizeof record.pbBigDriveAssignmentMap, drives);
    // The count is taken from the list, not from the bits, so a drive named twice would make it
    // disagree with the map.
    record.wAssignedDrives = static_cast<std::uint16_t>(drives.size());
}

// A new size, with the geometry naming its whole cylinders as a real record's does (a size in
// the 64-bit field alone keeps the geometry's marker).
void ofBlocks(LOGICAL_DRIVE_CONFIG& record, std::uint64_t blocks)
{
    record.qwBigBlocksInLogicalDrive = blocks;
    // Only the low 32 bits fit here; the 64-bit field above holds the full size.
    record.dwBlocksOnVolume = static_cast<std::uint32_t>(blocks);
    DRIVE_PARAM_TABLE& geometry = record.logicalDriveParamTable;
    const std::uint64_t cylinder = std::uint64_t{geometry.bMaxHeads} * geometry.bSectorsPerTrack;
    // Without heads or sectors there is nothing to divide by, and a count above 0xFFFE is not
    // written, so the record then keeps the cylinders it had. For example, 255 heads of 32 sectors
    // make cylinders of 8160 blocks, and 195312500 blocks hold 23935 whole ones.
    if (cylinder != 0 && blocks / cylinder <= 0xFFFE)
        geometry.wMaxCylinders = static_cast<std::uint16_t>(blocks / cylinder);
}

// Runs controller commands against a machine file in a temporary folder, under a clock the test
// sets. Changes go in through change() and background(); results are checked in three places: the
// status record a host would read, the store's description of the machine, and the text of the
// file.
class BackgroundTransformationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is shared by the whole process, so the one replaced is kept for TearDown to
        // put back.
        m_replaced = Simulator::setSimulationClock(&clock);
        // The unnamed stream is closed at the end of this statement, which gets the text onto disk
        // before load() reads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }
    // The standing clock is a member of the fixture and dies with it, so the shared pointer must
    // be turned away from it first.
    void TearDown() override { Simulator::setSimulationClock(m_replaced); }

    // Sends one command to controller 0. The flag toController gives the direction of the data:
    // true when the buffer is written to the controller, false when the answer is read into it.
    // Commands without data pass a null pointer and length 0.
    Simulator::CommandOutcome send(std::uint8_t opcode, unsigned unit, void* data, std::uint32_t length, bool toController)
    {
        const Simulator::LegacyCommand command{opcode, toController, unit, 0, 0, static_cast<std::uint8_t*>(data), length};
        return Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }

    LOGICAL_DRIVE_CONFIG record(unsigned unit)
    {
        // Zeroed first, so a failed read gives the caller an empty record and not stray memory.
        // The check below has to be an EXPECT, because an ASSERT cannot stand in a function that
        // returns a value.
        LOGICAL_DRIVE_CONFIG read{};
        EXPECT_EQ(send(SENSE_CONFIGURATION, unit, &read, sizeof read, false).commandStatus, 0);
        return read;
    }

    LOGICAL_DRIVE_STATUS status(unsigned unit)
    {
        LOGICAL_DRIVE_STATUS read{};
        EXPECT_EQ(send(SENSE_LOGICAL_DRIVE_STATUS, unit, &read, sizeof read, false).commandStatus, 0);
        return read;
    }

    // Reads the record, edits it and sends it back, so the fields a test does not touch return as
    // the controller reported them and the edit is the only difference. The result is the command
    // status: 0 when the change was taken, anything else when it was refused. The edit is a plain
    // function pointer, so its lambda cannot capture.
    std::uint16_t change(unsigned unit, void (*edit)(LOGICAL_DRIVE_CONFIG&), std::uint8_t opcode = CHANGE_CONFIGURATION)
    {
        LOGICAL_DRIVE_CONFIG written = record(unit);
        edit(written);
        return send(opcode, unit, &written, sizeof written, true).commandStatus;
    }

    std::uint16_t background(std::uint8_t opcode) { return send(opcode, 0, nullptr, 0, true).commandStatus; }

    // Looks a logical drive up by number across the arrays, since a change may have moved it into
    // another one. The reference points into the store's machine; the tests fetch it anew after
    // each command and do not hold on to it.
    const Simulator::LogicalDriveDescription& drive(unsigned number)
    {
        for (const Simulator::ArrayDescription& array : store.machine().controllers.at(0).arrays) {
            for (const Simulator::LogicalDriveDescription& held : array.logicalDrives) {
                if (held.number == number)
                    return held;
            }
        }
        throw std::runtime_error("no logical drive " + std::to_string(number));
    }

    // An empty string means the records hold no transformation. One that has run its time still
    // shows its kind until a write drops it, so this tells what is recorded, not whether it is
    // still running.
    std::string kindOf(unsigned number)
    {
        const auto& change = drive(number).transformation;
        return change ? change->kind : "";
    }

    // Reads the file anew on each call, so two results can be compared byte for byte to show that
    // a command wrote nothing new.
    std::string fileText() const { return TestSupport::fileText(file); }

    // The order of these members matters: the file's path is made from the folder and the store
    // from the path, and members are constructed in the order they are declared.
    StandingClock clock;
    TestSupport::TempDirectory folder{"background-transformations"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};

private:
    Simulator::SimulationClock* m_replaced = nullptr;
};

TEST_F(BackgroundTransformationsTest, EachGeometryChangeStartsItsTransformation)
{
    struct Case {
        const char* what;
        unsigned unit;
        // Applied by change() to the record just read from the controller, so an edit may build on
        // the current values, such as doubling the size.
        void (*edit)(LOGICAL_DRIVE_CONFIG&);
        const char* first;  // the kind each logical drive of array A then carries
        const char* second;
        std::uint8_t firstStatus;
        std::uint8_t secondStatus;
        std::vector<std::string> drives; // array A's drives afterwards
    };
    const std::vector<std::string> same = {"1I:1:1", "1I:1:2", "1I:1:3"};
    // A change of drives concerns the whole array, so both logical drives carry it and the second
    // queues behind the first. A change of size, strip or offset concerns logical drive 1 alone,
    // which then starts at once with nothing ahead of it. The strip is given in blocks: 128 * 1024
    // / 512 = 256. The last case alters no geometry and must start nothing.
    const Case cases[] = {
        {"onto one more drive", 0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 2, 3}); }, "expansion", "expansion",
         EXPANDING, QUEUED_FOR_EXPANSION, {"1I:1:1", "1I:1:2", "1I:1:3", "1I:1:4"}},
        {"onto another drive in place of a sound one", 1, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 3}); }, "move", "move",
         EXPANDING, QUEUED_FOR_EXPANSION, {"1I:1:1", "1I:1:2", "1I:1:4"}},
        {"more size", 1, [](LOGICAL_DRIVE_CONFIG& r) { ofBlocks(r, 2 * r.qwBigBlocksInLogicalDrive); }, "", "extension", OK, EXPANDING, same},
        {"another strip", 1, [](LOGICAL_DRIVE_CONFIG& r) { r.wDistribution = 128 * 1024 / 512; }, "", "migration", OK, EXPANDING, same},
        {"another place on the drives", 1, [](LOGICAL_DRIVE_CONFIG& r) { r.dwDataOffset += 2048; }, "", "move", OK, EXPANDING, same},
        {"the same geometry, another label setting", 1, [](LOGICAL_DRIVE_CONFIG& r) { r.wCPCPort = 7; }, "", "", OK, OK, same},
    };
    const std::string original = fileText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with the array at rest; a transformation left by the case before would
        // keep it busy. The store is not loaded again here: the next command has to take up the
        // rewritten file.
        std::ofstream(file) << original;
        ASSERT_EQ(change(c.unit, c.edit), 0);
        EXPECT_EQ(kindOf(0), c.first);
        EXPECT_EQ(kindOf(1), c.second);
        EXPECT_EQ(status(0).bUnitStatus, c.firstStatus);
        EXPECT_EQ(status(1).bUnitStatus, c.secondStatus);
        EXPECT_EQ(store.machine().controllers[0].arrays[0].drives, c.drives);
        EXPECT_EQ(kindOf(2), "") << "another array is left alone";
        // The last case leaves no transformation, and an empty optional must not be dereferenced.
        if (drive(1).transformation) {
            EXPECT_EQ(drive(1).transformation->startedAt, START);
        }
    }
}

TEST_F(BackgroundTransformationsTest, AnExpansionRunsOneLogicalDriveAfterTheOtherAndThenRests)
{
    ASSERT_EQ(change(0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 2, 3}); }), 0);
    // The durations are fixed first because the moments below are reckoned from them.
    ASSERT_EQ(drive(0).transformation->seconds, FIRST_SECONDS);
    ASSERT_EQ(drive(1).transformation->seconds, SECOND_SECONDS);
    struct Moment {
        std::uint64_t after;
        std::uint8_t first;
        std::uint64_t firstLeft;
        std::uint8_t second;
    };
    // Progress counts in whole percent, rounded down. After 477 of 954 seconds it is 50, leaving
    // 97656250 blocks; after 953 it is 99, leaving 1953125. At 954 the first logical drive is done
    // and the second begins, although both were started at the same time; it ends at 954 + 477 =
    // 1431.
    const Moment moments[] = {
        {0, EXPANDING, FIRST_BLOCKS, QUEUED_FOR_EXPANSION},
        {FIRST_SECONDS / 2, EXPANDING, FIRST_BLOCKS - FIRST_BLOCKS * 50 / 100, QUEUED_FOR_EXPANSION},
        {FIRST_SECONDS - 1, EXPANDING, FIRST_BLOCKS - FIRST_BLOCKS * 99 / 100, QUEUED_FOR_EXPANSION},
        {FIRST_SECONDS, OK, 0, EXPANDING},
        {FIRST_SECONDS + SECOND_SECONDS, OK, 0, OK},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.after);
        clock.now = START + m.after;
        const LOGICAL_DRIVE_STATUS first = status(0);
        EXPECT_EQ(first.bUnitStatus, m.first);
        EXPECT_EQ(first.qwBigBlocksLeftToRecover, m.firstLeft);
        EXPECT_EQ(first.bBigDriveRebuilding, NO_DRIVE);
        EXPECT_EQ(status(1).bUnitStatus, m.second);
    }
    // The finished state was worked out from the clock at each read, so the records still hold the
    // transformation.
    EXPECT_TRUE(drive(0).transformation.has_value()) << "reads change nothing";
    // A setting without geometry serves as the write here, since it starts no transformation of
    // its own that would hide the cleaning up.
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { r.wCPCPort = 7; }), 0);
    EXPECT_EQ(kindOf(0), "") << "the next write drops what has run its time";
    EXPECT_EQ(kindOf(1), "");
    EXPECT_EQ(drive(0).status, "ok");
}

TEST_F(BackgroundTransformationsTest, ADriveInPlaceOfAFailedOneIsRebuiltAndTheFailedOneLeaves)
{
    EXPECT_EQ(status(2).bUnitStatus, INTERIM_RECOVERY);
    // Drive 4 is the sound half of the mirror and drive 6 takes the place of the failed drive 5.
    // The same exchange of a sound drive would be a move, not a rebuild.
    ASSERT_EQ(change(2, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {4, 6}); }), 0);
    EXPECT_EQ(kindOf(2), "rebuild");
    EXPECT_EQ(drive(2).transformation->seconds, REBUILD_SECONDS);
    // Drives count from 0 and bays from 1, so drives 4 and 6 are bays 5 and 7.
    EXPECT_EQ(store.machine().controllers[0].arrays[1].drives, (std::vector<std::string>{"1I:1:5", "1I:1:7"}));

    const LOGICAL_DRIVE_STATUS running = status(2);
    EXPECT_EQ(running.bUnitStatus, RECOVERING);
    EXPECT_EQ(running.bBigDriveRebuilding, 6 | LEGACY_INDEX_BIT) << "the replacement is the drive rebuilt";
    // Drive 5 is bit 5 of byte 0 in the failure map, hence the mask 0x20.
    EXPECT_EQ(running.pbBigDriveFailureMap[0] & 0x20, 0) << "the failed drive is no longer the array's";

    clock.now = START + REBUILD_SECONDS;
    const LOGICAL_DRIVE_STATUS done = status(2);
    EXPECT_EQ(done.bUnitStatus, OK);
    EXPECT_EQ(done.bBigDriveRebuilding, NO_DRIVE);
    EXPECT_EQ(done.qwBigBlocksLeftToRecover, 0u);
}

TEST_F(BackgroundTransformationsTest, RebuildsOfAnArrayWaitTheirTurnAsReadyForRecovery)
{
    std::string text = MACHINE;
    const std::string one = R"({"number": 2, "raid": "1", "size": "20 GB", "status": "interim recovery"})";
    // A second degraded logical drive goes into array B beside the first, so that two rebuilds
    // have to share the same drives.
    text.replace(text.find(one), one.size(), one + R"(, {"number": 3, "raid": "1", "size": "20 GB", "status": "interim recovery"})");
    std::ofstream(file) << text;
    // The record is sent for logical drive 3 only, yet the new drive serves the whole array:
    // logical drive 2 is rebuilt as well, and goes first.
    ASSERT_EQ(change(3, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {4, 6}); }), 0);
    EXPECT_EQ(status(2).bUnitStatus, RECOVERING);
    EXPECT_EQ(status(3).bUnitStatus, READY_FOR_RECOVERY);
    // One rebuild time later the first is done and the second has taken its turn, with no command
    // sent in between to start it.
    clock.now = START + REBUILD_SECONDS;
    EXPECT_EQ(status(2).bUnitStatus, OK);
    EXPECT_EQ(status(3).bUnitStatus, RECOVERING);
}

TEST_F(BackgroundTransformationsTest, AShrinkLeavesTheDriveItGaveUpUnassigned)
{
    // RAID 5 needs at least three drives, so the array becomes RAID 0, which can shrink to two.
    std::string text = MACHINE;
    // The search starts from the beginning each time and ends because a replaced entry no longer
    // matches. The 11 is the length of the text searched for.
    for (std::size_t at = text.find(R"("raid": "5")"); at != std::string::npos; at = text.find(R"("raid": "5")"))
        text.replace(at, 11, R"("raid": "0")");
    std::ofstream(file) << text;
    // Each record must leave a configuration that holds: the second logical drive goes first,
    // to where it lies on two drives, and takes the array with it.
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1}); r.dwDataOffset = 100000000; }), 0);
    ASSERT_EQ(change(0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1}); }), 0);
    EXPECT_EQ(kindOf(0), "shrink");
    EXPECT_EQ(kindOf(1), "shrink");
    EXPECT_EQ(store.machine().controllers[0].arrays[0].drives, (std::vector<std::string>{"1I:1:1", "1I:1:2"}));
    EXPECT_EQ(status(0).bUnitStatus, EXPANDING);
    EXPECT_EQ(status(1).bUnitStatus, QUEUED_FOR_EXPANSION);

    const std::string shrunk = fileText();
    clock.now = START + 5;
    EXPECT_NE(change(0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0}); ofBlocks(r, 2 * r.qwBigBlocksInLogicalDrive); }), 0)
        << "a shrink that would not hold the data is refused";
    EXPECT_EQ(fileText(), shrunk);
}

TEST_F(BackgroundTransformationsTest, ALogicalDriveMovedIntoAnotherArrayMovesAlone)
{
    // Drives 3 and 6 belong to no array, so a third one has to be made for the logical drive,
    // while array A keeps logical drive 0 and its own drives.
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {3, 6}); r.wFaultToleranceMode = 2; }), 0)
        << "onto two unassigned drives, as RAID 1";
    EXPECT_EQ(kindOf(1), "move");
    EXPECT_EQ(kindOf(0), "") << "the array it left stays at rest";
    EXPECT_EQ(store.machine().controllers[0].arrays.size(), 3u);
    EXPECT_EQ(status(1).bUnitStatus, EXPANDING);
}

TEST_F(BackgroundTransformationsTest, APauseHoldsTheTransformationsWhereTheyStand)
{
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { ofBlocks(r, 2 * r.qwBigBlocksInLogicalDrive); }), 0);
    const std::uint64_t seconds = drive(1).transformation->seconds;
    // The time is taken from the record, not from a constant, so the test holds whatever duration
    // the extension was given.
    clock.now = START + seconds / 4;
    const std::uint64_t quarterLeft = status(1).qwBigBlocksLeftToRecover;
    ASSERT_EQ(background(PAUSE), 0);
    EXPECT_NE(fileText().find("\"pausedAt\""), std::string::npos);
    // Ten times the full duration would finish the change many times over, so blocks that stay the
    // same can only come from the pause.
    clock.now += seconds * 10;
    EXPECT_EQ(status(1).bUnitStatus, EXPANDING);
    EXPECT_EQ(status(1).qwBigBlocksLeftToRecover, quarterLeft) << "paused, it stands";

    // Taken after the clock has moved on: a second pause that recorded its own, later time would
    // show up as a changed file.
    const std::string paused = fileText();
    EXPECT_EQ(background(PAUSE), 0);
    EXPECT_EQ(fileText(), paused) << "pausing a paused controller changes nothing";

    ASSERT_EQ(background(RESUME), 0);
    EXPECT_EQ(fileText().find("\"pausedAt\""), std::string::npos);
    // The clock has not moved since the resume, so the long pause must not be counted as progress.
    EXPECT_EQ(status(1).qwBigBlocksLeftToRecover, quarterLeft) << "it goes on from where it stood";
    // Three quarters were left, so a full duration more is enough to finish.
    clock.now += seconds;
    EXPECT_EQ(status(1).bUnitStatus, OK);

    const std::string running = fileText();
    EXPECT_EQ(background(RESUME), 0);
    EXPECT_EQ(fileText(), running) << "resuming a running controller changes nothing";
}

TEST_F(BackgroundTransformationsTest, TheRecordsOfOneChangeJoinItsTransformation)
{
    ASSERT_EQ(change(0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 2, 3}); }), 0);
    clock.now = START + 5;
    // A new offset alone would be a move, as the first test shows. Five seconds into the expansion
    // the record counts as part of it instead and takes over its kind and its start. At 120
    // seconds, by contrast, changes to a busy array are refused.
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { r.dwDataOffset += 2048; }), 0) << "within the window of the change";
    EXPECT_EQ(kindOf(1), "expansion");
    EXPECT_EQ(drive(1).transformation->startedAt, START);
}

TEST_F(BackgroundTransformationsTest, ARefusedChangeLeavesTheMachineFileAsItWas)
{
    struct Case {
        const char* what;
        std::uint64_t after; // seconds after an extension of logical drive 1 began
        unsigned unit;
        void (*edit)(LOGICAL_DRIVE_CONFIG&);
    };
    // The first two come 120 seconds in, while the extension still runs but too late to join it.
    // The other three come at second 0 and fail for their own reasons: array B has a failed drive,
    // drive 5 is itself the failed one, and drive 4 belongs to array B.
    const Case cases[] = {
        {"an expansion while the array transforms", 120, 0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 2, 3}); }},
        {"a migration while the array transforms", 120, 0, [](LOGICAL_DRIVE_CONFIG& r) { r.wDistribution = 256; }},
        {"a migration of an array with a failed drive", 0, 2, [](LOGICAL_DRIVE_CONFIG& r) { r.wDistribution = 256; }},
        {"a rebuild onto a failed drive", 0, 2, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {5, 6}); }},
        {"an expansion onto another array's drive", 0, 0, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {0, 1, 2, 4}); }},
    };
    ASSERT_EQ(change(1, [](LOGICAL_DRIVE_CONFIG& r) { ofBlocks(r, 2 * r.qwBigBlocksInLogicalDrive); }), 0);
    // One snapshot serves all the cases, since a refused change writes nothing and needs no
    // restoring in between.
    const std::string before = fileText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set from START and not added up, so the cases do not depend on their order.
        clock.now = START + c.after;
        EXPECT_NE(change(c.unit, c.edit), 0);
        EXPECT_EQ(fileText(), before);
    }
    // A busy array refuses geometry changes, not every write.
    clock.now = START + 5;
    EXPECT_EQ(change(0, [](LOGICAL_DRIVE_CONFIG& r) { r.wCPCPort = 3; }), 0) << "a setting without geometry is taken";
}

TEST_F(BackgroundTransformationsTest, TheFileKeepsTheTransformationAndReadsBackAsWritten)
{
    ASSERT_EQ(change(2, [](LOGICAL_DRIVE_CONFIG& r) { onDrives(r, {4, 6}); }), 0);
    // The pause falls at the same second as the rebuild's start, which is why pausedAt is expected
    // to be START as well.
    ASSERT_EQ(background(PAUSE), 0);
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    // Writing what was read must give the same text byte for byte, so a field lost on either side
    // would show here.
    EXPECT_EQ(Simulator::writeMachine(reread.machine), fileText());
    const Simulator::LogicalDriveDescription& rebuilt = reread.machine.controllers[0].arrays[1].logicalDrives[0];
    ASSERT_TRUE(rebuilt.transformation.has_value());
    EXPECT_EQ(rebuilt.transformation->kind, "rebuild");
    EXPECT_EQ(rebuilt.transformation->startedAt, START);
    // The file names the drive by its place, where the status record gives its index: bay 7 is
    // drive 6.
    EXPECT_EQ(rebuilt.health.rebuildingDrive, "1I:1:7");
    EXPECT_EQ(reread.machine.controllers[0].background.pausedAt, START);
}

TEST_F(BackgroundTransformationsTest, AHeldTransformationStandsAtItsPercent)
{
    std::string text = MACHINE;
    const std::string plain = R"({"raid": "5", "size": "50 GB"})";
    // By its start and its 10 seconds this migration would have ended long ago; the percent
    // overrides the clock and holds it at 40.
    text.replace(text.find(plain), plain.size(),
                 R"({"raid": "5", "size": "50 GB", "transformation": {"kind": "migration", "startedAt": 0, "seconds": 10, "percent": 40}})");
    std::ofstream(file) << text;
    const LOGICAL_DRIVE_STATUS held = status(1);
    EXPECT_EQ(held.bUnitStatus, EXPANDING);
    // Asked for after the status command, which has taken up the rewritten file. 50 GB are
    // 97656250 blocks, so 58593750 are left at 40 percent.
    const std::uint64_t blocks = drive(1).sizeBytes / 512;
    EXPECT_EQ(held.qwBigBlocksLeftToRecover, blocks - blocks * 40 / 100);
    EXPECT_NE(change(1, [](LOGICAL_DRIVE_CONFIG& r) { r.wDistribution = 256; }), 0) << "a held one keeps the array busy";
}

// A sleep the simulated host skips moves the machine's clock on, and the transformation with it.
TEST(TransformationClockTest, ASkippedSleepMovesTheTransformationOn)
{
    const std::string held = R"("transformation": {"kind": "extension", "startedAt": )";
    std::string text = MACHINE;
    const std::string plain = R"({"raid": "5", "size": "50 GB"})";
    // No standing clock is set here: the test needs the one that the simulated host's sleep moves
    // on.
    Simulator::SimulationClock& real = Simulator::simulationClock();
    const std::uint64_t now = real.nowSeconds();
    text.replace(text.find(plain), plain.size(),
                 R"({"raid": "5", "size": "50 GB", )" + held + std::to_string(now) + R"(, "seconds": 100000}})");
    TestSupport::SimulatedMachine machine{text};
    // Sends a new status command on each call, so the two values compared come from two separate
    // reads.
    const auto left = [] {
        const TestSupport::Passthrough sent = TestSupport::legacyRead(SENSE_LOGICAL_DRIVE_STATUS, 1, sizeof(LOGICAL_DRIVE_STATUS));
        return TestSupport::fieldAt<std::uint64_t>(sent.data, offsetof(LOGICAL_DRIVE_STATUS, qwBigBlocksLeftToRecover));
    };
    const std::uint64_t before = left();
    // A day is 86400 of the 100000 seconds, about 86 percent: far enough to show and still short
    // of the end.
    const timespec day{86400, 0};
    ASSERT_EQ(Platform::host().nanosleep(&day, nullptr), 0);
    EXPECT_LT(left(), before);
}

// Pause and Resume Background Activity come without data through the controller's node, as
// the driver sends them.
TEST(TransformationClockTest, PauseAndResumeArriveWithoutData)
{
    TestSupport::SimulatedMachine machine{MACHINE};
    // Opens the file anew on each call, to see what the command before it wrote.
    const auto fileText = [&] {
        std::ostringstream text;
        text << std::ifstream(machine.file()).rdbuf();
        return text.str();
    };
    const TestSupport::Passthrough paused = TestSupport::legacyWrite(PAUSE, 0, {});
    // Two results are checked: that the call to the driver went through, and that the controller
    // accepted the command.
    EXPECT_EQ(paused.result, 0);
    EXPECT_EQ(paused.commandStatus(), 0);
    EXPECT_NE(fileText().find("\"pausedAt\""), std::string::npos);
    const TestSupport::Passthrough resumed = TestSupport::legacyWrite(RESUME, 0, {});
    EXPECT_EQ(resumed.commandStatus(), 0);
    EXPECT_EQ(fileText().find("\"pausedAt\""), std::string::npos);
}

TEST(TransformationFieldsTest, EveryFieldIsWrittenBack)
{
    // The pause and each field of the transformation have values of their own, so two fields
    // swapped on the way would be noticed.
    const std::string text = R"({"controllers": [{"model": "Vantis Beltorn", "family": "legacy", "slot": 3,
        "serialNumber": "S", "firmware": "1", "backgroundActivity": {"pausedAt": 1700000300}, "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M"},
        {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "M"}],
        "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "1 GB",
        "transformation": {"kind": "migration", "startedAt": 1700000000, "seconds": 600, "percent": 12}}]}]}]})";
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    const Simulator::MachineReadResult again = Simulator::readMachine(Simulator::writeMachine(read.machine), "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    const Simulator::ControllerDescription& controller = again.machine.controllers.at(0);
    EXPECT_EQ(controller.background.pausedAt, 1700000300u);
    const auto& change = controller.arrays.at(0).logicalDrives.at(0).transformation;
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->kind, "migration");
    EXPECT_EQ(change->startedAt, 1700000000u);
    EXPECT_EQ(change->seconds, 600u);
    EXPECT_EQ(change->heldPercent, 12u);
    // The two written texts are compared with each other and not with the input, whose spacing and
    // line breaks the writer need not keep.
    EXPECT_EQ(Simulator::writeMachine(again.machine), Simulator::writeMachine(read.machine));
}

TEST(TransformationFieldsTest, BrokenFieldsAreRefusedWithTheirPath)
{
    struct Case {
        const char* what;
        const char* drive;
        const char* controller;
        const char* message;
    };
    // Each case breaks one thing, either in the logical drive or in the controller, and names a
    // part of the message expected. The limits shown: the duration must not be 0, a held percent
    // must stay below 100, and a rebuild needs a RAID level with redundancy.
    const Case cases[] = {
        {"an unknown kind", R"("transformation": {"kind": "grow", "startedAt": 1, "seconds": 5})", "",
         "controllers[0].arrays[0].logicalDrives[0].transformation.kind"},
        {"no start", R"("transformation": {"kind": "move", "seconds": 5})", "", "transformation.startedAt"},
        {"no time", R"("transformation": {"kind": "move", "startedAt": 1, "seconds": 0})", "", "transformation.seconds"},
        {"a change held done", R"("transformation": {"kind": "move", "startedAt": 1, "seconds": 5, "percent": 100})", "",
         "transformation.percent"},
        {"a RAID 0 rebuild", R"("transformation": {"kind": "rebuild", "startedAt": 1, "seconds": 5})", "",
         "nothing to rebuild from"},
        {"a pause without its time", "", R"("backgroundActivity": {})", "backgroundActivity.pausedAt"},
        {"an unknown field", R"("transformation": {"kind": "move", "startedAt": 1, "seconds": 5, "rate": 2})", "", "rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comma is added only when there is a fragment to follow. A stray one would make the
        // text broken JSON, refused for that and not for the field under test.
        const std::string drive = std::string(R"({"raid": "0", "size": "1 GB")") + (*c.drive ? ", " : "") + c.drive + "}";
        const std::string text = std::string(R"({"controllers": [{"model": "Vantis Beltorn", "family": "legacy", "slot": 3,
            "serialNumber": "S", "firmware": "1", )") + c.controller + (*c.controller ? ", " : "") + R"("drives": [
            {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M"}],
            "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [)" + drive + "]}]}]}";
        const Simulator::MachineReadResult result = Simulator::readMachine(text, "m.json");
        EXPECT_FALSE(result.ok);
        // A refusal alone is not enough: the message must point to the broken field, or the text
        // may have failed for another reason.
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
}

} // namespace
