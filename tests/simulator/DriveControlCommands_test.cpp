// The emulated controllers fail a drive on Fail Physical Drive (0xF1), its logical drives
// degrading as the level allows, and re-enable a held logical drive on Bypass Volume State
// (0x52) and Accept Media Exchange (0xE0); each change is kept in the machine file, and a
// refused command leaves the file as it was.
#include "simulator/devices/controllers/DriveControlCommands.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// SAS and OLDER are positions in the controllers list of MACHINE, so the order of its two entries
// matters: swapping them would send every command below to the other controller.
constexpr unsigned SAS = 0;
constexpr unsigned OLDER = 1;
constexpr std::uint8_t FAIL_PHYSICAL_DRIVE = 0xF1;
constexpr std::uint8_t BYPASS_VOLUME_STATE = 0x52;
constexpr std::uint8_t ACCEPT_MEDIA_EXCHANGE = 0xE0;
constexpr std::uint8_t SENSE_LOGICAL_DRIVE_STATUS = 0x12;
// Byte offsets of two flags in the SENSE_LOGICAL_DRIVE_STATUS reply, each 1 while the hold stands
// and 0 once it is released. Both lie past byte 511, so a 512-byte reply buffer would be too
// short.
constexpr std::size_t MEDIA_EXCHANGED = 535;
constexpr std::size_t EXPAND_FAILURE = 537;

// A SAS-family controller with a RAID 5 and a RAID 0 logical drive on three drives, a fourth
// drive unassigned, and two held logical drives on a mirrored pair; an older-family
// controller with one mirrored logical drive.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "SAS01", "firmware": "1.00",
     "drives": [
       {"port": "1I", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "S1", "model": "TARSEL EG0600"},
       {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "S2", "model": "TARSEL EG0600"},
       {"port": "1I", "box": 1, "bay": 3, "size": "600 GB", "type": "sas", "serialNumber": "S3", "model": "TARSEL EG0600"},
       {"port": "1I", "box": 1, "bay": 4, "size": "600 GB", "type": "sas", "serialNumber": "S4", "model": "TARSEL EG0600"},
       {"port": "2E", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "S5", "model": "TARSEL EG0600"},
       {"port": "2E", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "S6", "model": "TARSEL EG0600"}],
     "arrays": [
       {"drives": ["1I:1:1", "1I:1:2", "1I:1:3"],
        "logicalDrives": [{"raid": "5", "size": "100 GB"}, {"raid": "0", "size": "100 GB"}]},
       {"drives": ["2E:1:1", "2E:1:2"],
        "logicalDrives": [{"raid": "1", "size": "10 GB", "expandFailure": true},
                          {"raid": "1", "size": "10 GB", "expandFailure": true, "mediaExchangeReady": true}]}]},
    {"model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "OLD01", "firmware": "2.14",
     "drives": [
       {"box": 1, "bay": 1, "size": "146 GB", "type": "sas", "serialNumber": "Q1", "model": "TARSEL DG0146"},
       {"box": 1, "bay": 2, "size": "146 GB", "type": "sas", "serialNumber": "Q2", "model": "TARSEL DG0146"}],
     "arrays": [{"drives": ["1:1", "1:2"], "logicalDrives": [{"raid": "1", "size": "10 GB"}]}]}
  ]
})";

// Gives each test its own directory, machine file and loaded store. Commands run against the store
// while the checks mostly read the file again, so a change made only in memory would not pass.
class DriveControlCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store loads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        // A fatal failure here keeps the test body from running on a store that holds no machine.
        ASSERT_TRUE(store.load(message)) << message;
    }

    // Names the drive in the first two payload bytes and leaves the other 510 zero. The number is
    // in the controller's own numbering: from 0 on the SAS controller, from 128 on the older one.
    Simulator::CommandOutcome failDrive(unsigned controller, std::uint16_t number)
    {
        std::vector<std::uint8_t> payload(512, 0);
        // Copies the number in the host's byte order; on a little-endian host 129 becomes the
        // bytes 81 00.
        std::memcpy(payload.data(), &number, sizeof number);
        // The true marks a buffer that carries data to the controller; the commands that read a
        // reply or have no buffer pass false.
        const Simulator::LegacyCommand command{FAIL_PHYSICAL_DRIVE, true, 0, 0, 0, payload.data(), 512};
        return Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
    }

    // Sends no data, since the logical drive is named in the command itself. Logical drives are
    // numbered across the arrays: 0 and 1 are in the first array, 2 and 3 in the second.
    Simulator::CommandOutcome release(std::uint8_t opcode, unsigned logicalDrive)
    {
        const Simulator::LegacyCommand command{opcode, false, logicalDrive, 0, 0, nullptr, 0};
        return Simulator::runLegacyCommand(store, {SAS, std::nullopt}, command);
    }

    std::vector<std::uint8_t> status(unsigned logicalDrive)
    {
        // The 0xEE fill matches neither flag value, so a byte the emulator did not write fails a
        // check for 0 as well as one for 1.
        std::vector<std::uint8_t> reply(1536, 0xEE);
        const Simulator::LegacyCommand command{SENSE_LOGICAL_DRIVE_STATUS, false, logicalDrive, 0, 0, reply.data(), 1536};
        Simulator::runLegacyCommand(store, {SAS, std::nullopt}, command);
        return reply;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // The machine as the file now holds it, which writes back to the same text.
    Simulator::Machine reread() const
    {
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a machine.
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(Simulator::writeMachine(result.machine), fileText()) << "the file reads back as written";
        return result.machine;
    }

    // The order of these three members matters: the file path is built from the folder and the
    // store from the path. Destruction runs the other way, so the folder goes last.
    TestSupport::TempDirectory folder{"drive-control"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(DriveControlCommandsTest, TheNamedDriveFailsAndItsLogicalDrivesDegradeAsTheirLevelAllows)
{
    // Number 1 is the second drive, 1I:1:2, because this controller counts from 0.
    EXPECT_EQ(failDrive(SAS, 1).commandStatus, 0);
    Simulator::Machine machine = reread();
    const Simulator::ControllerDescription& controller = machine.controllers[SAS];
    EXPECT_EQ(controller.drives[1].status, "failed");
    EXPECT_TRUE(controller.drives[1].failedByCommand);
    EXPECT_EQ(Simulator::lastFailureReason(controller.drives[1]), 4) << "the fail-drive command";
    EXPECT_EQ(controller.drives[0].status, "ok");
    EXPECT_FALSE(controller.drives[0].failedByCommand);
    // Both logical drives lie on the same three drives, so one failure shows both outcomes: RAID 5
    // carries on from its parity, while RAID 0 has no redundancy and is lost.
    EXPECT_EQ(controller.arrays[0].logicalDrives[0].status, "interim recovery");
    EXPECT_EQ(controller.arrays[0].logicalDrives[1].status, "failed");
    EXPECT_EQ(controller.arrays[1].logicalDrives[0].status, "ok") << "another array";

    // A second failed drive is more than RAID 5 rides out.
    EXPECT_EQ(failDrive(SAS, 2).commandStatus, 0);
    machine = reread();
    // Goes through machine again instead of using the controller reference, because the assignment
    // above may have replaced the storage that reference points into.
    EXPECT_EQ(machine.controllers[SAS].arrays[0].logicalDrives[0].status, "failed");
}

TEST_F(DriveControlCommandsTest, AnUnassignedDriveFailsAlone)
{
    // Drive 3 is in bay 4, which no array lists, so its own status is the only one expected to
    // change.
    EXPECT_EQ(failDrive(SAS, 3).commandStatus, 0);
    const Simulator::Machine machine = reread();
    EXPECT_EQ(machine.controllers[SAS].drives[3].status, "failed");
    EXPECT_EQ(machine.controllers[SAS].arrays[0].logicalDrives[0].status, "ok");
}

TEST_F(DriveControlCommandsTest, AnOlderControllerNamesItsDrivesFrom128)
{
    // 129 less 128 gives index 1, the second drive. Its mirror partner still works, so the RAID 1
    // logical drive is degraded and not failed.
    EXPECT_EQ(failDrive(OLDER, 129).commandStatus, 0);
    const Simulator::Machine machine = reread();
    EXPECT_EQ(machine.controllers[OLDER].drives[1].status, "failed");
    EXPECT_EQ(machine.controllers[OLDER].drives[0].status, "ok");
    EXPECT_EQ(machine.controllers[OLDER].arrays[0].logicalDrives[0].status, "interim recovery");
}

TEST_F(DriveControlCommandsTest, ANumberThatNamesNoDriveIsRefusedAndChangesNothing)
{
    struct Case {
        unsigned controller;
        std::uint16_t number;
    };
    const std::string before = fileText();
    // The SAS controller has drives 0 to 5, so 6 is the first number past the end and 0xFFFF the
    // largest the field can hold. The older controller has 128 and 129: 1 would be a valid index
    // but lies below its range, and 130 is just past it.
    for (const Case c : {Case{SAS, 6}, Case{SAS, 0xFFFF}, Case{OLDER, 1}, Case{OLDER, 130}}) {
        EXPECT_NE(failDrive(c.controller, c.number).commandStatus, 0) << c.controller << " " << c.number;
        EXPECT_EQ(fileText(), before) << c.controller << " " << c.number;
    }
}

TEST_F(DriveControlCommandsTest, EachCommandReleasesTheLogicalDriveFromItsOwnHold)
{
    // Logical drives 2 and 3 both start with an expand failure, but only 3 also waits for a media
    // exchange. That lets the steps below tell the two holds apart.
    std::vector<std::uint8_t> reply = status(2);
    EXPECT_EQ(reply[EXPAND_FAILURE], 1);
    EXPECT_EQ(reply[MEDIA_EXCHANGED], 0);
    reply = status(3);
    EXPECT_EQ(reply[EXPAND_FAILURE], 1);
    EXPECT_EQ(reply[MEDIA_EXCHANGED], 1);

    // Bypass must clear the expand failure alone. The media exchange hold on the same logical
    // drive and the expand failure on its neighbour both have to survive.
    EXPECT_EQ(release(BYPASS_VOLUME_STATE, 3).commandStatus, 0);
    Simulator::Machine machine = reread();
    EXPECT_FALSE(machine.controllers[SAS].arrays[1].logicalDrives[1].hold.expandFailure);
    EXPECT_TRUE(machine.controllers[SAS].arrays[1].logicalDrives[1].hold.mediaExchangeReady);
    EXPECT_TRUE(machine.controllers[SAS].arrays[1].logicalDrives[0].hold.expandFailure) << "the other drive stays held";

    EXPECT_EQ(release(ACCEPT_MEDIA_EXCHANGE, 3).commandStatus, 0);
    machine = reread();
    EXPECT_FALSE(machine.controllers[SAS].arrays[1].logicalDrives[1].hold.mediaExchangeReady);
    reply = status(3);
    EXPECT_EQ(reply[EXPAND_FAILURE], 0);
    EXPECT_EQ(reply[MEDIA_EXCHANGED], 0);
    // The writer leaves the field out once it is false, and logical drive 3 was the only one to
    // have it, so the name must be gone from the whole file.
    EXPECT_EQ(fileText().find("mediaExchangeReady"), std::string::npos);
}

TEST_F(DriveControlCommandsTest, ReleasingAnUnknownLogicalDriveIsRefused)
{
    const std::string before = fileText();
    // The machine has logical drives 0 to 3, so 9 names none of them.
    EXPECT_NE(release(BYPASS_VOLUME_STATE, 9).commandStatus, 0);
    EXPECT_NE(release(ACCEPT_MEDIA_EXCHANGE, 9).commandStatus, 0);
    // A logical drive that is not held takes the command and stays as it is.
    EXPECT_EQ(release(ACCEPT_MEDIA_EXCHANGE, 0).commandStatus, 0);
    // Covers the accepted command as well as the two refused ones: releasing a drive without a
    // hold must not alter the file text.
    EXPECT_EQ(fileText(), before);
}

// Exercises the reader alone, without the store or a command. Each case spoils one value in a copy
// of MACHINE.
TEST(DriveControlFields, AFlagThatIsNoTrueOrFalseIsRefusedByName)
{
    struct Case {
        std::string from;
        std::string to;
        const char* field;
    };
    // The wrong types are a word, a number and a quoted "true", so neither 1 nor a string may be
    // taken as a boolean. The third case adds a field MACHINE does not have, by extending the text
    // of drive S1.
    const Case cases[] = {
        {"\"mediaExchangeReady\": true", "\"mediaExchangeReady\": \"yes\"", "mediaExchangeReady"},
        {"\"expandFailure\": true}", "\"expandFailure\": 1}", "expandFailure"},
        {"\"serialNumber\": \"S1\",", "\"serialNumber\": \"S1\", \"failedByCommand\": \"true\",", "failedByCommand"},
    };
    for (const Case& c : cases) {
        std::string text = MACHINE;
        // Guards the replacement below: with npos as its position, replace would throw instead of
        // naming the case whose text is no longer in MACHINE.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.field;
        text.replace(text.find(c.from), c.from.size(), c.to);
        TestSupport::TempDirectory folder("drive-control-fields");
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << text;
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << c.field;
        EXPECT_NE(result.message.find("machine.json"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.field), std::string::npos) << result.message;
    }
}

} // namespace

namespace {

// A refresh of a logical drive sends back the record it read and bypasses the volume state:
// the controller takes both and the logical drive stays as it was, with no transformation.
TEST_F(DriveControlCommandsTest, ARecordSentBackAsReadChangesNothing)
{
    std::vector<std::uint8_t> record(512, 0);
    const Simulator::LegacyCommand sense{0x50, false, 0, 0, 0, record.data(), 512};
    // Must succeed before the test goes on, or the zeroed buffer would be sent back in place of a
    // real record.
    ASSERT_EQ(Simulator::runLegacyCommand(store, {SAS, std::nullopt}, sense).commandStatus, 0);
    // Sends the very buffer that 0x50 filled, so the controller receives each byte just as it
    // reported it.
    const Simulator::LegacyCommand change{0x54, true, 0, 0, 0, record.data(), 512};
    EXPECT_EQ(Simulator::runLegacyCommand(store, {SAS, std::nullopt}, change).commandStatus, 0);
    // Logical drive 0 has no hold, so the bypass is accepted with nothing to release.
    EXPECT_EQ(release(BYPASS_VOLUME_STATE, 0).commandStatus, 0);
    const Simulator::Machine machine = reread();
    const Simulator::ArrayDescription& array = machine.controllers[SAS].arrays[0];
    EXPECT_EQ(array.drives, (std::vector<std::string>{"1I:1:1", "1I:1:2", "1I:1:3"}));
    ASSERT_EQ(array.logicalDrives.size(), 2U);
    EXPECT_EQ(array.logicalDrives[0].status, "ok");
    EXPECT_EQ(array.logicalDrives[0].raid, "5");
    EXPECT_FALSE(array.logicalDrives[0].transformation.has_value());
}

} // namespace
