#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// The lock directory that ZAMXE_LOCK_FILES_DIR names: a folder of the real host is used as
// it is, and a configuration command whose storage-system lock cannot be taken there says why:
// a link lies at the lock file's name, or the lock directory may not be written.
namespace {

using E2E::Launch;
using E2E::run;

constexpr const char COMMAND[] = "ctrl csn=2S6520B123 modify led=on";
// The lock file of the demo machine's storage system, named by its unique id in hexadecimal.
constexpr const char LOCK_FILE[] = "stovane-storage-system-53533A32533635323042313233.lock";

// The refusal as the program prints it. The lock file's path is longer than a line: it starts
// after "lock file " on the first line and is cut at the 79th column of every line, each piece
// after it indented by seven blanks; the reason follows the last piece on its line.
std::string refusal(const std::string& path, const std::string& reason)
{
    std::string text = "\nError: \"Zoq Malvorth in 2S6520B123\" could not be locked: its lock file " + path.substr(0, 8);
    std::size_t at = 8;
    for (; at + 72 < path.size(); at += 72)
        text += "\n       " + path.substr(at, 72);
    const std::string last = "       " + path.substr(at) + reason;
    EXPECT_LE(last.size(), 79u) << "the temporary folder's path is too long for this case's layout";
    return text + "\n" + last + "\n\n";
}

class LockRefusalsTest : public ::testing::Test {
protected:
    LockRefusalsTest()
    {
        std::filesystem::copy_file(std::string(STOVANE_MACHINES) + "/demo.json", machine());
        std::filesystem::create_directory(locks());
        // Readable by the unprivileged user of the permission case.
        chmod(m_folder.path().c_str(), 0755);
        chmod(machine().c_str(), 0644);
    }

    std::string machine() const { return m_folder.file("demo.json"); }
    std::string locks() const { return m_folder.file("locks"); }
    std::string lockFile() const { return locks() + "/" + LOCK_FILE; }

    Launch launch(bool unprivileged = false) const
    {
        return Launch{{COMMAND}, {"REVEVAD_SIMULATION=" + machine(), "ZAMXE_LOCK_FILES_DIR=" + locks()}, unprivileged};
    }

private:
    TestSupport::TempDirectory m_folder{"stovane-lock-refusals"};
};

TEST_F(LockRefusalsTest, TheLockIsTakenInTheLockDirectory)
{
    const auto result = run(launch());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(lockFile()));
}

// The host's own lock folder, named, is the simulated machine's, beside the machine file.
TEST_F(LockRefusalsTest, TheHostsLockFolderNamedIsServedBesideTheMachineFile)
{
    const auto result = run(Launch{{COMMAND}, {"REVEVAD_SIMULATION=" + machine(), "ZAMXE_LOCK_FILES_DIR=/var/lock/"}});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(machine() + ".host/var/lock/" + LOCK_FILE));
}

TEST_F(LockRefusalsTest, ALinkAtTheLockFilesNameIsReportedAndNotFollowed)
{
    const std::string planted = locks() + "/elsewhere";
    ASSERT_EQ(symlink(planted.c_str(), lockFile().c_str()), 0);
    const std::string before = E2E::contentOf(machine());
    const auto result = run(launch());
    EXPECT_EQ(result.output, refusal(lockFile(), " is a link, which is not followed."));
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(planted));
    EXPECT_EQ(E2E::contentOf(machine()), before);
}

TEST_F(LockRefusalsTest, ALockDirectoryThatMayNotBeWrittenIsReported)
{
    ASSERT_EQ(chmod(locks().c_str(), 0555), 0);
    const std::string before = E2E::contentOf(machine());
    const auto result = run(launch(geteuid() == 0));
    EXPECT_EQ(result.output, refusal(lockFile(), " cannot be used (Permission denied)."));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(E2E::contentOf(machine()), before);
}

// A storage system of two controllers outside a redundant pair, both of which "ctrl all" and a
// chassis serial number name: the refusal of its lock (a link lies at the lock file's name) is
// said once, and nothing changes.
TEST(StorageSystemLockRefusalTest, IsReportedOnceForAllItsControllers)
{
    nlohmann::json machine = nlohmann::json::parse(std::ifstream(std::string(STOVANE_TEST_DATA) + "/controllers/roles.json"));
    for (nlohmann::json& controller : machine["controllers"]) {
        if (controller.value("chassisSerialNumber", "") == "2S6520CHAS") {
            controller.erase("redundancy");
        }
    }
    const E2E::ChangingMachine copy(std::string(STOVANE_MACHINES) + "/small.json", "stovane-two-controller-lock");
    std::ofstream(copy.machine(), std::ios::trunc) << machine.dump(1);
    // The storage system's unique id, "SS:2S6520CHAS", in hexadecimal.
    const std::filesystem::path lock =
        copy.machine() + ".host/var/lock/stovane-storage-system-53533A32533635323043484153.lock";
    std::filesystem::create_directories(lock.parent_path());
    std::filesystem::create_symlink(lock.parent_path() / "elsewhere", lock);
    const std::string before = copy.machineText();
    const std::string refused = "Error: \"Zoq Malvorth in 2S6520CHAS\" could not be locked";
    for (const char* command : {"ctrl all modify led=on", "ctrl chassisserialnumber=2S6520CHAS modify led=on"}) {
        const E2E::RunResult result = copy.stovane(command);
        const std::size_t first = result.output.find(refused);
        EXPECT_NE(first, std::string::npos) << command << "\n" << result.output;
        EXPECT_EQ(result.output.find(refused, first + 1), std::string::npos) << command << "\n" << result.output;
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(copy.machineText(), before) << command;
    }
}

} // namespace
