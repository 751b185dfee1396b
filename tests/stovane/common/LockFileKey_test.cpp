#include "common/LockFileKey.h"

#include <gtest/gtest.h>

#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Sync = Common::Synchronization;

namespace {

constexpr key_t NO_KEY = -1;
constexpr const char LOCK_FILE[] = "stovane.lock";

// A lock-file directory with one lock file, named in the environment before any test runs;
// the directory text ends in a slash because the name is appended as it is.
class LockFilesDirectory {
public:
    LockFilesDirectory()
    {
        std::ofstream(m_folder.file(LOCK_FILE)).put('\n');
        setenv(Sync::LOCK_FILES_DIR_VARIABLE, text().c_str(), 1);
    }

    std::string text() const { return m_folder.path().string() + "/"; }

private:
    TestSupport::TempDirectory m_folder{"stovane-locks"};
};

const LockFilesDirectory lockFilesDirectory;

TEST(LockFileKey, IsTheKeyOfTheFileInTheLockDirectory)
{
    const key_t key = Sync::lockFileKey(LOCK_FILE);
    EXPECT_NE(key, NO_KEY);
    EXPECT_EQ(key, Sync::fileKey((lockFilesDirectory.text() + LOCK_FILE).c_str()));
}

TEST(LockFileKey, MissingOrOverlongFileHasNoKey)
{
    EXPECT_EQ(Sync::lockFileKey("absent.lock"), NO_KEY);
    EXPECT_EQ(Sync::lockFileKey(std::string(300, 'x').c_str()), NO_KEY);
    EXPECT_EQ(Sync::fileKey("/nonexistent/stovane.lock"), NO_KEY);
}

TEST(LockFileKey, DirectoryIsReadOnce)
{
    const key_t before = Sync::lockFileKey(LOCK_FILE);
    setenv(Sync::LOCK_FILES_DIR_VARIABLE, "/nonexistent/", 1);
    const key_t after = Sync::lockFileKey(LOCK_FILE);
    setenv(Sync::LOCK_FILES_DIR_VARIABLE, lockFilesDirectory.text().c_str(), 1);
    EXPECT_EQ(after, before);
}

// Runs in a fresh process, so that the directory is read there for the first time.
TEST(LockFileKeyDeathTest, UnsetDirectoryGivesNoKey)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv(Sync::LOCK_FILES_DIR_VARIABLE);
            std::exit(Sync::lockFileKey(LOCK_FILE) == NO_KEY ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
