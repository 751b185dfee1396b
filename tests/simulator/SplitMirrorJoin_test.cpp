// The emulated array controller joins split logical drives again as Join/Split Logical Drive
// (0x5E) with a join request asks: the first join merges the two arrays, each join makes its
// pair one mirror again; the machine file keeps the result, and a refused request leaves it
// byte for byte.
#include "simulator/devices/controllers/SplitMirrorJoin.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/SplitMirrorCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint32_t FIRST_BACKUP_SIGNATURE = 0xA1234567;
constexpr std::uint32_t SECOND_BACKUP_SIGNATURE = 0xA1234568;

// The small machine's mirrored array (drives 0 and 1, logical drives 0 and 1) split into
// backups 2 and 3 on drive 1.
class SplitMirrorJoinTest : public ::testing::Test {
protected:
    // An ASSERT that fails inside split leaves only split, and SetUp carries on with its next
    // line. gtest still skips the test body after a fatal failure here, so no test runs on a
    // half-prepared machine.
    void SetUp() override
    {
        std::ofstream(file) << TestSupport::smallMachine();
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
        split(0, 2, FIRST_BACKUP_SIGNATURE);
        split(1, 3, SECOND_BACKUP_SIGNATURE);
        ASSERT_EQ(controller().arrays.size(), 2u);
    }

    // The same record serves as request and reply buffer; toController says which way the data
    // goes.
    Simulator::CommandOutcome send(std::uint8_t opcode, unsigned unit, LOGICAL_DRIVE_CONFIG& record, bool toController = true)
    {
        const Simulator::LegacyCommand command{opcode, toController, unit, 0, 0, reinterpret_cast<std::uint8_t*>(&record), sizeof record};
        return Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }

    LOGICAL_DRIVE_CONFIG read(unsigned unit)
    {
        LOGICAL_DRIVE_CONFIG record{};
        EXPECT_EQ(send(SENSE_CONFIGURATION, unit, record, false).commandStatus, 0);
        return record;
    }

    // Keeps drive 0 for the primary, so the other copy goes to the backup on drive 1. It returns
    // void because ASSERT_EQ needs that.
    void split(unsigned unit, unsigned backup, std::uint32_t signature)
    {
        LOGICAL_DRIVE_CONFIG record = read(unit);
        record.bBreakUpFlags = 1;
        record.wFaultToleranceMode = 0;
        record.wAssignedDrives = 1;
        record.dwDriveAssignmentMap = 0;
        std::memset(record.pbBigDriveAssignmentMap, 0, sizeof record.pbBigDriveAssignmentMap);
        record.pbBigDriveAssignmentMap[0] = 0x01;
        record.wOtherVolumeDriveNumber = static_cast<std::uint16_t>(backup);
        record.dwOtherVolumeSignature = signature;
        ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, unit, record).commandStatus, 0);
    }

    // The join record as the host builds it: both arrays' drives, the other volume named.
    LOGICAL_DRIVE_CONFIG joinRequest(unsigned unit, unsigned other, std::uint8_t drives = 0x03, std::uint16_t mode = 2)
    {
        LOGICAL_DRIVE_CONFIG record = read(unit);
        record.bBreakUpFlags = Simulator::JOIN_REQUEST;
        // The flag, the mode and the drives are what the tests vary; the defaults 0x03 and 2 give
        // a join that is accepted.
        record.wFaultToleranceMode = mode;
        // Counting the bits keeps the count true to the map: 0x03 gives 2 and 0x01 gives 1. A case
        // with the wrong drives is therefore not refused for a mismatched count.
        record.wAssignedDrives = static_cast<std::uint16_t>(__builtin_popcount(drives));
        record.dwDriveAssignmentMap = 0;
        std::memset(record.pbBigDriveAssignmentMap, 0, sizeof record.pbBigDriveAssignmentMap);
        record.pbBigDriveAssignmentMap[0] = drives;
        record.wOtherVolumeDriveNumber = static_cast<std::uint16_t>(other);
        // With the signature zero, the other volume is named by its number alone.
        record.dwOtherVolumeSignature = 0;
        return record;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    const Simulator::ControllerDescription& controller() { return store.machine().controllers.at(0); }

    // Declared in the order they depend on each other: folder, path, store. The directory is
    // removed last, after the store is gone.
    TestSupport::TempDirectory folder{"split-mirror-join"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(SplitMirrorJoinTest, EachPairBecomesOneMirrorAgainOnTheDrivesOfBothArrays)
{
    // This request goes to backup 2 and names primary 0, while the second one goes to primary 1
    // and names backup 3, so the test covers a join from either side.
    LOGICAL_DRIVE_CONFIG first = joinRequest(2, 0);
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 2, first).commandStatus, 0);
    ASSERT_EQ(controller().arrays.size(), 1u) << "the first join merges the arrays";
    const Simulator::ArrayDescription& merged = controller().arrays[0];
    EXPECT_EQ(merged.drives.size(), 2u);
    // The three are the joined logical drive of the first pair, plus 1 and 3, which now share the
    // merged array while still split.
    ASSERT_EQ(merged.logicalDrives.size(), 3u) << "the second pair waits for its own join";

    LOGICAL_DRIVE_CONFIG second = joinRequest(1, 3);
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 1, second).commandStatus, 0);
    // The controller is looked up afresh after the second command instead of using the reference
    // taken before it.
    ASSERT_EQ(controller().arrays[0].logicalDrives.size(), 2u);
    for (const Simulator::LogicalDriveDescription& drive : controller().arrays[0].logicalDrives) {
        EXPECT_EQ(drive.raid, "1") << drive.number;
        EXPECT_FALSE(drive.roles.splitMirror.has_value()) << drive.number;
    }
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_EQ(reread.machine.controllers[0].arrays.size(), 1u);
    // Once both pairs are joined, the writer leaves no trace of the field in the file.
    EXPECT_EQ(fileText().find("\"splitMirror\""), std::string::npos);
}

TEST_F(SplitMirrorJoinTest, ARollBackKeepsThePrimarysLogicalDrivesAndDropsTheBackups)
{
    // The pairs list the backup first, because the request is sent to the backup and names the
    // primary as the other volume.
    for (const auto& [backup, primary] : {std::pair<unsigned, unsigned>{2, 0}, {3, 1}}) {
        LOGICAL_DRIVE_CONFIG request = joinRequest(backup, primary);
        // A rollback uses the same record as a join, with the same drives and mode; only this flag
        // tells them apart.
        request.bBreakUpFlags = Simulator::ROLL_BACK_REQUEST;
        ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, backup, request).commandStatus, 0) << backup;
    }
    ASSERT_EQ(controller().arrays.size(), 1u);
    std::vector<unsigned> numbers;
    for (const Simulator::LogicalDriveDescription& drive : controller().arrays[0].logicalDrives) {
        numbers.push_back(drive.number);
        EXPECT_EQ(drive.raid, "1") << drive.number;
        EXPECT_FALSE(drive.roles.splitMirror.has_value()) << drive.number;
    }
    // The comparison covers order as well as content: backups 2 and 3 are gone, and 0 and 1 remain
    // in that sequence.
    EXPECT_EQ(numbers, (std::vector<unsigned>{0, 1})) << "the volumes the host knows stay";
    ASSERT_TRUE(Simulator::readMachineFile(file).ok);
}

TEST_F(SplitMirrorJoinTest, AnActivatedBackupDropsItsLinkAndShowsItself)
{
    LOGICAL_DRIVE_CONFIG record = read(2);
    ASSERT_NE(record.dwOtherVolumeSignature, 0u);
    // Activation is an ordinary configuration write (0x51) of the backup's own record, with the
    // partner signature zeroed and the hidden bit cleared.
    record.dwOtherVolumeSignature = 0;
    // The cast is there because ~0x02 is computed as an int and has to be narrowed back to the
    // byte.
    record.bBIOSDisableFlag = static_cast<std::uint8_t>(record.bBIOSDisableFlag & ~0x02);
    ASSERT_EQ(send(0x51, 2, record).commandStatus, 0);
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    for (const Simulator::ArrayDescription& array : reread.machine.controllers[0].arrays)
        for (const Simulator::LogicalDriveDescription& drive : array.logicalDrives)
            if (drive.number == 2) {
                // The entry itself remains after activation: zero as the partner's signature marks
                // the dropped link, so the loader has to accept that value.
                ASSERT_TRUE(drive.roles.splitMirror.has_value());
                EXPECT_EQ(drive.roles.splitMirror->otherSignature, 0u);
                EXPECT_FALSE(drive.roles.splitMirror->hidden);
            }
    EXPECT_EQ(read(2).dwOtherVolumeSignature, 0u);
    EXPECT_EQ(read(0).dwOtherVolumeSignature, FIRST_BACKUP_SIGNATURE) << "the primary is not touched";
}

// The members after the name are passed to joinRequest in this order; each case differs from an
// accepted join in one of them.
struct RefusalCase {
    const char* name;
    unsigned unit;
    unsigned other;
    std::uint8_t drives;
    std::uint16_t mode;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Inherits the split machine from the fixture, so SetUp prepares a fresh pair of arrays for every
// case.
class SplitMirrorJoinRefusal : public SplitMirrorJoinTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SplitMirrorJoinRefusal, LeavesTheMachineFileAsItWas)
{
    const RefusalCase& c = GetParam();
    const std::string before = fileText();
    LOGICAL_DRIVE_CONFIG record = joinRequest(c.unit, c.other, c.drives, c.mode);
    EXPECT_NE(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, c.unit, record).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
    // Checks the store's machine in memory too, not just the file: the arrays must not have been
    // merged before the refusal.
    EXPECT_EQ(controller().arrays.size(), 2u);
}

// The accepted join of backup 2 is {2, 0, 0x03, 2}. NotPartners names logical drive 1, which
// exists but belongs to backup 3, while NoSuchOtherVolume names 9, which is not there.
const RefusalCase REFUSAL_CASES[] = {
    {"NotPartners", 2, 1, 0x03, 2},
    {"OneArraysDrivesOnly", 2, 0, 0x01, 2},
    {"NoSuchOtherVolume", 2, 9, 0x03, 2},
    {"ItselfAsTheOther", 2, 2, 0x03, 2},
    {"AnotherMode", 2, 0, 0x03, 3},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SplitMirrorJoinRefusal, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
