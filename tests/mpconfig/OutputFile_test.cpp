#include "mpconfig/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/ChildProcess.h"
#include "mpconfig/StaleTemporaries.h"
#include "support/TempDirectory.h"

namespace {

using Kelvat::OutputFile;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputFileTest : public ::testing::Test {
protected:
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TestSupport::TempDirectory m_folder{"kelvat-output"};
};

TEST_F(OutputFileTest, ACommittedFileTakesItsPlaceWithTheModeItShouldHave)
{
    const mode_t previousMask = ::umask(022);
    const std::string kept = write("kept.xml", "old\n");
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    struct Case {
        std::string target;
        mode_t mode;
        std::string before;
    };
    const Case cases[] = {{m_folder.file("new.xml"), 0644, ""}, {kept, 0600, "old\n"}};
    for (const auto& [target, mode, before] : cases) {
        OutputFile output;
        ASSERT_EQ(output.open(target), OutputFile::Opened::yes) << target;
        std::fputs("first line\n", output.stream());
        std::fflush(output.stream());
        // Nothing shows at the name until the file is whole.
        EXPECT_EQ(readFile(target), before) << target;
        std::fputs("second line\n", output.stream());
        ASSERT_TRUE(output.commit()) << target;
        EXPECT_EQ(readFile(target), "first line\nsecond line\n") << target;
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << target;
    }
    ::umask(previousMask);
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.xml", "new.xml"}));
}

// A file of another owner and group that the run replaces keeps them, and with them a set-id
// bit that the change of owner would clear.
TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {{4321, 8765, 0640}, {0, 8765, 02750}, {4321, 0, 04700}};
    for (const Case& c : cases) {
        const std::string target = write("owned.xml", "old\n");
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        OutputFile output;
        ASSERT_EQ(output.open(target), OutputFile::Opened::yes);
        std::fputs("new\n", output.stream());
        ASSERT_TRUE(output.commit());
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(readFile(target), "new\n");
        EXPECT_EQ(status.st_uid, c.owner) << std::oct << c.mode;
        EXPECT_EQ(status.st_gid, c.group) << std::oct << c.mode;
        EXPECT_EQ(status.st_mode & 07777, c.mode) << std::oct << c.mode;
    }
}

TEST_F(OutputFileTest, ANameThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    const std::string pointedAt = write("real.xml", "real\n");
    const std::string link = m_folder.file("link.xml");
    ASSERT_EQ(::symlink(pointedAt.c_str(), link.c_str()), 0);
    const std::string fifo = m_folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = m_folder.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::vector<std::string> before = names();
    for (const std::string& target : {fifo, folder, link, std::string("/dev/null")}) {
        OutputFile output;
        EXPECT_EQ(output.open(target), OutputFile::Opened::notRegular) << target;
        EXPECT_EQ(output.stream(), nullptr);
        ::testing::internal::CaptureStderr();
        output.printFailure();
        EXPECT_TRUE(OutputFile::refuses(target));
        const std::string message = "ERROR: Could not write " + target + ": it is not a regular file.\n";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + message);
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(readFile(pointedAt), "real\n");
    EXPECT_FALSE(OutputFile::refuses(pointedAt));
    EXPECT_FALSE(OutputFile::refuses(m_folder.file("not-yet.xml")));
}

TEST_F(OutputFileTest, AFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
    const std::string target = write("capture.xml", "old contents\n");
    KelvatTest::ChildProcess child([&] {
        KelvatTest::ChildProcess::limitFileSize(100);
        OutputFile output;
        if (output.open(target) != OutputFile::Opened::yes)
            return 1;
        for (int line = 0; line < 100; ++line)
            std::fputs("a line of the capture\n", output.stream());
        if (output.commit() || output.error() != EFBIG)
            return 2;
        output.printFailure();
        return 0;
    });
    EXPECT_EQ(KelvatTest::exitCodeOf(child.wait()), 0);
    EXPECT_EQ(child.errors(), "ERROR: Could not write " + target + ": File too large\n");
    EXPECT_EQ(readFile(target), "old contents\n");
    EXPECT_EQ(names(), std::vector<std::string>{"capture.xml"});
}

TEST_F(OutputFileTest, ADiscardedOrKilledWriteLeavesTheOldOne)
{
    const std::string target = write("capture.xml", "old contents\n");
    KelvatTest::ChildProcess killed([&] {
        OutputFile output;
        output.open(target);
        std::fputs("half a capture", output.stream());
        std::fflush(output.stream());
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(WTERMSIG(killed.wait()), SIGKILL);
    EXPECT_EQ(readFile(target), "old contents\n");
    // Its temporary file and the mark are what the next run removes.
    EXPECT_EQ(names().size(), 3U);
    Kelvat::sweep_stale_temporaries(m_folder.path().string());
    EXPECT_EQ(names(), std::vector<std::string>{"capture.xml"});
    {
        OutputFile output;
        ASSERT_EQ(output.open(target), OutputFile::Opened::yes);
        std::fputs("half a capture", output.stream());
        output.discard();
        EXPECT_FALSE(output.commit());
    }
    {
        OutputFile dropped;
        ASSERT_EQ(dropped.open(target), OutputFile::Opened::yes);
        std::fputs("never committed", dropped.stream());
    }
    EXPECT_EQ(readFile(target), "old contents\n");
    EXPECT_EQ(names(), std::vector<std::string>{"capture.xml"});
}

TEST_F(OutputFileTest, AFolderThatIsNotThereCannotBeWritten)
{
    OutputFile output;
    EXPECT_EQ(output.open(m_folder.file("missing/capture.xml")), OutputFile::Opened::notCreated);
    EXPECT_EQ(output.error(), ENOENT);
    EXPECT_EQ(output.stream(), nullptr);
}

} // namespace
