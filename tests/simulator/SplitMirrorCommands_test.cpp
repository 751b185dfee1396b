// The emulated array controller splits a mirrored logical drive as Join/Split Logical Drive
// (0x5E) asks: the new volume and its array appear, the configuration records report the
// pair, the machine file keeps them; a request it refuses leaves the file as it was.
#include "simulator/devices/controllers/SplitMirrorCommands.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SET_CONFIGURATION = 0x51;
// The two signatures differ so that a test can tell which backup belongs to which logical drive.
constexpr std::uint32_t NEW_SIGNATURE = 0xA1234567;
constexpr std::uint32_t SECOND_SIGNATURE = 0xA1234568;

// Every test gets its own directory, machine file and loaded store. Commands go through send, and
// results are checked in the records read back, in the store's machine and in the file text.
class SplitMirrorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store loads it.
        std::ofstream(file) << TestSupport::smallMachine();
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // The record is the data buffer in both directions: sent as it is when toController is true,
    // filled with the reply when it is false.
    Simulator::CommandOutcome send(std::uint8_t opcode, unsigned unit, LOGICAL_DRIVE_CONFIG& record, bool toController = true)
    {
        const Simulator::LegacyCommand command{opcode, toController, unit, 0, 0, reinterpret_cast<std::uint8_t*>(&record), sizeof record};
        return Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }

    LOGICAL_DRIVE_CONFIG read(unsigned unit)
    {
        LOGICAL_DRIVE_CONFIG record{};
        // This is an EXPECT because gtest's ASSERT macros need a function that returns void. After
        // a failure the record is still returned, zeroed wherever no reply was stored.
        EXPECT_EQ(send(SENSE_CONFIGURATION, unit, record, false).commandStatus, 0);
        return record;
    }

    // The record of the logical drive turned into a split request keeping the first drive.
    LOGICAL_DRIVE_CONFIG splitRequest(unsigned unit, unsigned backupNumber, std::uint32_t signature)
    {
        // Starting from the record the controller reports keeps the fields not set below in line
        // with the logical drive.
        LOGICAL_DRIVE_CONFIG record = read(unit);
        record.bBreakUpFlags = 1;
        record.wFaultToleranceMode = 0;
        // The count has to equal the number of bits set in the map below; one of the refusal cases
        // breaks just this.
        record.wAssignedDrives = 1;
        // Both drive maps are cleared first, so the single bit set afterwards in the big map is
        // the whole choice: bit 0 of byte 0 keeps 1I:1:1 in the primary array.
        record.dwDriveAssignmentMap = 0;
        std::memset(record.pbBigDriveAssignmentMap, 0, sizeof record.pbBigDriveAssignmentMap);
        record.pbBigDriveAssignmentMap[0] = 0x01;
        record.wOtherVolumeDriveNumber = static_cast<std::uint16_t>(backupNumber);
        record.dwOtherVolumeSignature = signature;
        // This bit asks for a hidden backup; the test reads it back from the new volume's record.
        record.bBIOSDisableFlag |= 0x02;
        return record;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // Looks the controller up again on each call, so a check made after a command sees the store's
    // present state.
    const Simulator::ControllerDescription& controller() { return store.machine().controllers.at(0); }

    // The order of these three members matters: the file path needs the folder, and the store
    // needs the path. Destruction runs the other way, so the directory outlives the store.
    TestSupport::TempDirectory folder{"split-mirror"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(SplitMirrorCommandsTest, BothLogicalDrivesOfAnArraySplitIntoOneBackupArray)
{
    // Logical drive 0 keeps the first drive, and its copy on 1I:1:2 becomes logical drive 2.
    LOGICAL_DRIVE_CONFIG first = splitRequest(0, 2, NEW_SIGNATURE);
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, first).commandStatus, 0);
    ASSERT_EQ(controller().arrays.size(), 2u);
    EXPECT_EQ(controller().arrays[0].drives, (std::vector<std::string>{"1I:1:1"}));
    EXPECT_EQ(controller().arrays[0].logicalDrives[0].raid, "0") << "the primary keeps one copy";
    EXPECT_EQ(controller().arrays[0].logicalDrives[1].raid, "0") << "the array's drives split for every logical drive";
    EXPECT_EQ(controller().arrays[1].drives, (std::vector<std::string>{"1I:1:2"}));
    // Only logical drive 2 is here yet. Logical drive 1 has dropped to RAID 0 along with its
    // array, but gets a backup only by its own split request.
    ASSERT_EQ(controller().arrays[1].logicalDrives.size(), 1u);

    const LOGICAL_DRIVE_CONFIG backup = read(2);
    // The link is crossed: each half holds its own signature and names the other's as the partner.
    EXPECT_EQ(backup.dwSignature, NEW_SIGNATURE);
    EXPECT_EQ(backup.dwOtherVolumeSignature, read(0).dwSignature);
    EXPECT_EQ(read(0).dwOtherVolumeSignature, NEW_SIGNATURE);
    EXPECT_EQ(backup.bBIOSDisableFlag & 0x02, 0x02) << "the backup is hidden";
    EXPECT_EQ(backup.qwBigBlocksInLogicalDrive, read(0).qwBigBlocksInLogicalDrive);

    // A configuration write carries the whole record, so the test changes two fields of the one
    // just read and leaves the rest as reported.
    LOGICAL_DRIVE_CONFIG marked = backup;
    marked.bLogicalDriveProperty |= 0x02;
    marked.dwBackupTimestamp = 0x7EA12345;
    ASSERT_EQ(send(SET_CONFIGURATION, 2, marked).commandStatus, 0);
    EXPECT_EQ(read(2).bLogicalDriveProperty & 0x02, 0x02);
    EXPECT_EQ(read(2).dwBackupTimestamp, 0x7EA12345u);

    // The arrays are already apart, so this split adds logical drive 3 to the existing backup
    // array and the array count stays at two.
    LOGICAL_DRIVE_CONFIG second = splitRequest(1, 3, SECOND_SIGNATURE);
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 1, second).commandStatus, 0);
    ASSERT_EQ(controller().arrays.size(), 2u);
    EXPECT_EQ(controller().arrays[1].logicalDrives.size(), 2u) << "the second backup joins the first";
    EXPECT_EQ(read(3).dwOtherVolumeSignature, read(1).dwSignature);

    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_EQ(Simulator::writeMachine(reread.machine), fileText()) << "the file reads back as written";
    EXPECT_NE(fileText().find("\"splitMirror\""), std::string::npos);
}

TEST_F(SplitMirrorCommandsTest, ARefusedRequestLeavesTheMachineFileAsItWas)
{
    // Each case spoils an otherwise valid split request through change, or sends it to the wrong
    // unit, so a refusal can be traced to that one thing.
    struct Case {
        const char* what;
        unsigned unit;
        void (*change)(LOGICAL_DRIVE_CONFIG&);
    };
    // Where the map is altered, the count is kept matching so that it cannot be the reason: both
    // copies kept is 0x03 with a count of 2. Bit 0x80 of byte 15 stands for drive 15 * 8 + 7 =
    // 127, still one drive.
    const Case cases[] = {
        {"a join request", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.bBreakUpFlags = 0; }},
        {"a number in use", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.wOtherVolumeDriveNumber = 1; }},
        {"a number beyond the controller", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.wOtherVolumeDriveNumber = 999; }},
        {"both copies kept", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.pbBigDriveAssignmentMap[0] = 0x03; r.wAssignedDrives = 2; }},
        {"a drive outside the array", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.pbBigDriveAssignmentMap[0] = 0x04; }},
        {"a drive the controller does not have", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.pbBigDriveAssignmentMap[0] = 0; r.pbBigDriveAssignmentMap[15] = 0x80; }},
        {"a count that is not the map's", 0, [](LOGICAL_DRIVE_CONFIG& r) { r.wAssignedDrives = 2; }},
        {"a logical drive that is not there", 7, [](LOGICAL_DRIVE_CONFIG&) {}},
    };
    const std::string before = fileText();
    for (const Case& c : cases) {
        // Built anew from logical drive 0 for every case, even the one sent to unit 7, so no
        // change carries over into the next.
        LOGICAL_DRIVE_CONFIG record = splitRequest(0, 2, NEW_SIGNATURE);
        c.change(record);
        EXPECT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, c.unit, record).commandStatus, Simulator::ControllerStatus::INVALID_COMMAND)
            << c.what;
        EXPECT_EQ(fileText(), before) << c.what;
    }
    // The unspoiled request is accepted, which shows that the refusals above came from the
    // changes.
    LOGICAL_DRIVE_CONFIG first = splitRequest(0, 2, NEW_SIGNATURE);
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, first).commandStatus, 0);
    const std::string split = fileText();
    // A fresh number and signature rule out a clash with the first backup, leaving the earlier
    // split as the reason for refusal.
    LOGICAL_DRIVE_CONFIG again = splitRequest(0, 4, SECOND_SIGNATURE);
    EXPECT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, again).commandStatus, Simulator::ControllerStatus::INVALID_COMMAND)
        << "a logical drive split already";
    EXPECT_EQ(fileText(), split);
}

} // namespace

namespace {

TEST(SplitMirrorFieldsTest, TheLoaderChecksASplitLogicalDrive)
{
    struct Case {
        const char* what;
        const char* splitMirror;
        const char* problem;
    };
    // The last member is the field name that the loader's message has to contain, besides
    // splitMirror itself.
    const Case cases[] = {
        {"no signature", R"({"otherSignature": "0xA0000001"})", "signature"},
        {"no partner signature", R"({"signature": "0xA0000001"})", "otherSignature"},
        {"a signature that is not hexadecimal text", R"({"signature": 12, "otherSignature": "0xA0000001"})", "signature"},
        {"an unknown field", R"({"signature": "0xA0000001", "otherSignature": "0xA0000002", "partner": 3})", "partner"},
    };
    for (const Case& c : cases) {
        std::string text = TestSupport::smallMachine();
        const std::string key = R"("size": "50 GB",)";
        // The object is inserted right behind the 50 GB size of a logical drive. If the small
        // machine no longer held that exact text, find would return npos and replace would throw
        // std::out_of_range.
        text.replace(text.find(key), key.size(), key + " \"splitMirror\": " + c.splitMirror + ",");
        const Simulator::MachineReadResult result = Simulator::readMachine(text, "machine.json");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find("splitMirror"), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << c.what << ": " << result.message;
    }
}

} // namespace

namespace {

TEST(SplitMirrorFeaturesTest, AControllerThatSplitsMirrorsSaysSoInItsIdentifyReply)
{
    // Both rounds are needed: without the features the bits must be clear, and with them they must
    // be set.
    for (const bool featured : {false, true}) {
        std::string text = TestSupport::smallMachine();
        if (featured) {
            const std::string key = R"("firmware": "2.14",)";
            // Adds the feature list after the firmware field; as replace throws on npos, the small
            // machine must contain this exact text.
            text.replace(text.find(key), key.size(), key + R"( "features": ["splitMirror", "rollback"],)");
        }
        TestSupport::TempDirectory folder("split-mirror-features");
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << text;
        Simulator::MachineStore store(file);
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
        IDENTIFY_CONTROLLER reply{};
        // The reply structure is the receiving buffer, so toController is false and the length is
        // the structure's size.
        const Simulator::LegacyCommand command{0x11, false, 0, 0, 0, reinterpret_cast<std::uint8_t*>(&reply), sizeof reply};
        ASSERT_EQ(Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command).commandStatus, 0);
        EXPECT_EQ((reply.pbFeaturesSupported[0] & 0x40) != 0, featured) << "split mirrors";
        EXPECT_EQ((reply.pbFeaturesSupported[4] & 0x40) != 0, featured) << "online split mirrors";
        // Shift binds tighter than the bitwise and, so this moves bit 22 down to bit 0 and then
        // tests it.
        EXPECT_EQ((reply.dwEvenMoreControllerFlags >> 22 & 1) != 0, featured) << "rollback";
    }
}

} // namespace
