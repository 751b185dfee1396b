#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

using TestSupport::fileText;

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds shortWait{200};

bool setVariable(Simulator::MachineStore& store, const std::string& name)
{
    return store.update([&](Simulator::Machine& machine) {
        machine.systemVariables[name] = "01";
        return true;
    });
}

bool holdsVariable(const std::string& path, const std::string& name)
{
    const Simulator::MachineReadResult result = Simulator::readMachineFile(path);
    return result.ok && result.machine.systemVariables.count(name) == 1;
}

// A machine file in a scratch folder and a store over it that waits briefly for the lock.
class MachineWriteBackTest : public ::testing::Test {
protected:
    MachineWriteBackTest() { std::ofstream(file) << TestSupport::smallMachine(); }

    Simulator::MachineStore& loaded(const std::string& path)
    {
        store = std::make_unique<Simulator::MachineStore>(path, shortWait);
        std::string message;
        EXPECT_TRUE(store->load(message)) << message;
        return *store;
    }

    TestSupport::TempDirectory folder{"write-back"};
    std::string file = folder.file("machine.json");
    std::unique_ptr<Simulator::MachineStore> store;
};

TEST_F(MachineWriteBackTest, ALinkAtTheOldTemporaryNameIsNeitherFollowedNorReplaced)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string victim = folder.file("victim");
    std::ofstream(victim) << "precious";
    const std::string planted = file + ".tmp." + std::to_string(::getpid());
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_TRUE(setVariable(machine, "X1"));
    EXPECT_EQ(fileText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_TRUE(holdsVariable(file, "X1"));
}

TEST_F(MachineWriteBackTest, AFileAtTheOldTemporaryNameNeverBecomesTheMachineFile)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string planted = file + ".tmp." + std::to_string(::getpid());
    std::ofstream(planted) << "{\"controllers\": []}";
    ASSERT_TRUE(setVariable(machine, "X1"));
    EXPECT_EQ(fileText(planted), "{\"controllers\": []}");
    EXPECT_TRUE(holdsVariable(file, "X1"));
    EXPECT_EQ(Simulator::readMachineFile(file).machine.controllers.size(), 1u);
}

TEST_F(MachineWriteBackTest, TheMachineFileKeepsItsModeAndOwner)
{
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(setVariable(loaded(file), "X1"));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
    }
}

TEST_F(MachineWriteBackTest, AMachineFileNamedThroughALinkIsWrittenWhereTheLinkPoints)
{
    fs::create_directory(folder.path() / "real");
    const std::string real = folder.file("real/machine.json");
    fs::rename(file, real);
    const std::string link = folder.file("link.json");
    ASSERT_EQ(::symlink("real/machine.json", link.c_str()), 0);
    Simulator::MachineStore& machine = loaded(link);
    ASSERT_TRUE(setVariable(machine, "X1"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/machine.json");
    EXPECT_TRUE(holdsVariable(real, "X1"));
    // Both names of the file share one lock, beside the file itself.
    EXPECT_FALSE(fs::exists(link + ".lock"));
    const int held = ::open((real + ".lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(setVariable(machine, "X2"));
    EXPECT_EQ(errno, ETIMEDOUT);
    ::close(held);
}

TEST_F(MachineWriteBackTest, ALinkWhoseTargetHasGoneIsRefusedAndStaysALink)
{
    const std::string real = folder.file("real.json");
    fs::rename(file, real);
    const std::string link = folder.file("link.json");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    Simulator::MachineStore& machine = loaded(link);
    const std::string moved = folder.file("moved.json");
    fs::rename(real, moved);
    // The last good machine stays in force, so the change itself is willing.
    EXPECT_FALSE(setVariable(machine, "X1"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(real));
    EXPECT_FALSE(holdsVariable(moved, "X1"));
}

TEST_F(MachineWriteBackTest, ALinkAtTheLockNameIsNotFollowedAndNothingIsWritten)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string before = fileText(file);
    const std::string target = folder.file("made-through-the-link");
    ASSERT_EQ(::symlink(target.c_str(), (file + ".lock").c_str()), 0);
    EXPECT_FALSE(setVariable(machine, "X1"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(machine.failure(), "machine file " + file + ": not written: its lock " + file +
                                     ".lock cannot be opened: Too many levels of symbolic links");
    EXPECT_EQ(fileText(file), before);
}

TEST_F(MachineWriteBackTest, AWriterWaitsForAHeldLockABoundedTimeAndNamesTheFile)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string before = fileText(file);
    const int held = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(setVariable(machine, "X1"));
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(machine.failure(), "machine file " + file + ": not written: another writer has held its lock " + file +
                                     ".lock for 200 ms");
    EXPECT_EQ(fileText(file), before);
    ::close(held);
    EXPECT_TRUE(setVariable(machine, "X1"));
    EXPECT_TRUE(machine.failure().empty());
}

TEST_F(MachineWriteBackTest, AChangeThatWritesNothingTakesNoLock)
{
    Simulator::MachineStore& machine = loaded(file);
    EXPECT_TRUE(machine.update([](Simulator::Machine&) { return false; }));
    EXPECT_FALSE(fs::exists(file + ".lock"));
    const int held = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(machine.update([](Simulator::Machine&) { return false; }));
    EXPECT_EQ(machine.machine().controllers.size(), 1u);
    ::close(held);
}

TEST_F(MachineWriteBackTest, AChangeMadeMeanwhileByAnotherWriterIsKept)
{
    Simulator::MachineStore& first = loaded(file);
    Simulator::MachineStore second(file, shortWait);
    std::string message;
    ASSERT_TRUE(second.load(message)) << message;
    unsigned runs = 0;
    ASSERT_TRUE(first.update([&](Simulator::Machine& machine) {
        if (++runs == 1) {
            EXPECT_TRUE(setVariable(second, "FROM_SECOND"));
        }
        machine.systemVariables["FROM_FIRST"] = "01";
        return true;
    }));
    EXPECT_EQ(runs, 2u);
    EXPECT_TRUE(holdsVariable(file, "FROM_FIRST"));
    EXPECT_TRUE(holdsVariable(file, "FROM_SECOND"));
}

// The file's own layout (indentation, field order) differs from the writer's, so only a
// store that keeps the bytes it read can give them back.
TEST_F(MachineWriteBackTest, AChangeUndoneLeavesTheFileByteForByte)
{
    std::ofstream(file, std::ios::trunc) << "  " << TestSupport::smallMachine() << "\n\n";
    const std::string before = fileText(file);
    Simulator::MachineStore& machine = loaded(file);
    ASSERT_TRUE(setVariable(machine, "PASSING"));
    EXPECT_NE(fileText(file), before);
    ASSERT_TRUE(machine.update([](Simulator::Machine& changed) { return changed.systemVariables.erase("PASSING") == 1; }));
    EXPECT_EQ(fileText(file), before);
    ASSERT_TRUE(setVariable(machine, "KEPT"));
    EXPECT_TRUE(holdsVariable(file, "KEPT"));
}

TEST_F(MachineWriteBackTest, AChangeToWhatTheFileHoldsDoesNotRewriteIt)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string before = fileText(file);
    const fs::file_time_type written = fs::last_write_time(file);
    ASSERT_TRUE(machine.update([](Simulator::Machine&) { return true; }));
    EXPECT_EQ(fileText(file), before);
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(MachineWriteBackTest, AChangeThatWouldLeaveTheFileUnreadableIsNotWritten)
{
    Simulator::MachineStore& machine = loaded(file);
    const std::string before = fileText(file);
    EXPECT_FALSE(machine.update([](Simulator::Machine& changed) {
        changed.controllers.push_back(changed.controllers[0]);
        return true;
    }));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(machine.failure(), "machine file " + file +
                                     ": not written: the change would leave it inconsistent: $.controllers[1].serialNumber: "
                                     "serial number SERIAL01 is already $.controllers[0]'s");
    EXPECT_EQ(fileText(file), before);
    EXPECT_EQ(machine.machine().controllers.size(), 1u);
}

// Through the emulated controller: reads take no lock, and a write the machine file could
// not keep is a write error of the device, never "invalid command".
class WriteBackThroughTheControllerTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    std::string lock = machine.file() + ".lock";
};

TEST_F(WriteBackThroughTheControllerTest, ReadsTakeNoLock)
{
    EXPECT_EQ(TestSupport::legacyRead(0x11, 0, 512).commandStatus(), 0);
    EXPECT_EQ(TestSupport::legacyRead(0x50, 0, 512).commandStatus(), 0);
    const std::uint8_t lun[8] = {0, 0, 0, 0x40};
    EXPECT_EQ(TestSupport::sendPassthrough({0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, std::vector<std::uint8_t>(512), false, lun).scsiStatus(), 0);
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(WriteBackThroughTheControllerTest, ALogicalDriveBeyondTheModelsLimitIsRefusedAndChangesNothing)
{
    const std::string before = machine.fileText();
    LOGICAL_DRIVE_CONFIG record{};
    record.wAssignedDrives = 1;
    record.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
    record.qwBigBlocksInLogicalDrive = 2048;
    record.pbBigDriveAssignmentMap[0] = 0x04;
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 32, bytes).commandStatus(), 4);
    EXPECT_EQ(machine.fileText(), before);
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 31, bytes).commandStatus(), 0);
    EXPECT_TRUE(Simulator::readMachineFile(machine.file()).ok);
}

TEST_F(WriteBackThroughTheControllerTest, AFailedWriteBackIsAWriteErrorAndChangesNothing)
{
    const std::string before = machine.fileText();
    ASSERT_EQ(::symlink(machine.folder().file("elsewhere").c_str(), lock.c_str()), 0);
    std::vector<std::uint8_t> cache(512);
    cache[224] = 30;
    cache[225] = 70;
    const TestSupport::Passthrough setCache = TestSupport::legacyWrite(0xC0, 0, cache);
    const std::uint8_t lun[8] = {0, 0, 0, 0x40};
    const TestSupport::Passthrough written =
        TestSupport::sendPassthrough({0x2A, 0, 0, 0, 0, 9, 0, 0, 1, 0}, std::vector<std::uint8_t>(512, 0x5A), true, lun);
    for (const TestSupport::Passthrough* sent : {&setCache, &written}) {
        EXPECT_EQ(sent->result, 0);
        EXPECT_EQ(sent->commandStatus(), 1);
        EXPECT_EQ(sent->scsiStatus(), 2);
        EXPECT_EQ(sent->record.error.senseData[2], 0x03); // medium error
        EXPECT_EQ(sent->record.error.senseData[12], 0x0C); // write error
    }
    EXPECT_EQ(machine.fileText(), before);
    EXPECT_FALSE(fs::exists(machine.folder().file("elsewhere")));
    ::unlink(lock.c_str());
    EXPECT_EQ(TestSupport::legacyWrite(0xC0, 0, cache).commandStatus(), 0);
    EXPECT_NE(machine.fileText(), before);
}

} // namespace
