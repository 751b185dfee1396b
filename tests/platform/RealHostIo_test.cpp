/*
 * Runs RealHostIo against the operating system itself, with /bin/sh as the helper program and a
 * temporary folder for files. The fixture gives each test a fresh io object and folder. Program
 * runs are tables of argument lists with the expected status and, where it is collected, the
 * output. Tests that check errno after a failure clear it first, so that a leftover value cannot
 * satisfy them.
 */
#include "platform/RealHostIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempDirectory.h"

namespace {

class RealHostIoTest : public ::testing::Test {
protected:
    Platform::RealHostIo io;
    TestSupport::TempDirectory scratch{"realhostio"};
    // Refers into scratch, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const std::filesystem::path& folder = scratch.path();
};

struct ProgramCase {
    std::vector<std::string> arguments;
    int expected;
};

TEST_F(RealHostIoTest, ProgramExitStatusIsReported)
{
    // With sh -c, the word after the script becomes $0, which lets the third case look at its
    // argument without further quoting. The last shell kills itself with signal 9, so it has no
    // exit status and counts as -1.
    const ProgramCase cases[] = {
        {{"/bin/sh", "-c", "exit 0"}, 0},
        {{"/bin/sh", "-c", "exit 3"}, 3},
        // Arguments arrive as separate words, unchanged, with no shell in between.
        {{"/bin/sh", "-c", "test \"$0\" = 'a b;$(x)'", "a b;$(x)"}, 0},
        // The caller's environment does not reach the helper.
        {{"/bin/sh", "-c", "test -z \"$STOVANE_TEST_MARKER\""}, 0},
        {{"/bin/sh", "-c", "kill -9 $$"}, -1},
    };
    ::setenv("STOVANE_TEST_MARKER", "set", 1);
    for (const ProgramCase& c : cases)
        EXPECT_EQ(io.runProgram(c.arguments, true), c.expected) << c.arguments.back();
    ::unsetenv("STOVANE_TEST_MARKER");
}

TEST_F(RealHostIoTest, ProgramWithoutAbsolutePathIsRefused)
{
    // Three bad program names: no words at all, an empty word, and a bare name that would need a
    // search through PATH.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {""}, {"sh", "-c", "exit 0"}}) {
        errno = 0;
        EXPECT_EQ(io.runProgram(arguments, true), -1);
        EXPECT_EQ(errno, EINVAL);
    }
}

TEST_F(RealHostIoTest, MissingProgramCountsAsFailed)
{
    EXPECT_EQ(io.runProgram({(folder / "absent").string()}, true), -1);
    // The old text has to disappear even though no program ran, so a caller cannot mistake it for
    // output.
    std::string output = "stale";
    EXPECT_EQ(io.readProgramOutput({(folder / "absent").string()}, output), -1);
    EXPECT_EQ(output, "");
}

struct OutputCase {
    std::vector<std::string> arguments;
    int status;
    std::string output;
};

TEST_F(RealHostIoTest, ProgramOutputIsCollectedWithoutItsErrorOutput)
{
    // The first case leaves out "two", which went to standard error, and still keeps status 4. The
    // 100000 zero bytes are more than the 65536 a Linux pipe holds by default, so output has to be
    // taken while the program still writes, and a zero byte must not end the text.
    const OutputCase cases[] = {
        {{"/bin/sh", "-c", "echo one; echo two >&2; echo three; exit 4"}, 4, "one\nthree\n"},
        {{"/bin/sh", "-c", "printf '%s' \"$0\"", "a b;$(x)"}, 0, "a b;$(x)"},
        {{"/bin/sh", "-c", "echo \"[$STOVANE_TEST_MARKER]\""}, 0, "[]\n"},
        {{"/bin/sh", "-c", "head -c 100000 /dev/zero"}, 0, std::string(100000, '\0')},
        {{"sh", "-c", "echo relative"}, -1, ""},
    };
    ::setenv("STOVANE_TEST_MARKER", "set", 1);
    for (const OutputCase& c : cases) {
        std::string output = "stale";
        EXPECT_EQ(io.readProgramOutput(c.arguments, output), c.status) << c.arguments.back();
        EXPECT_EQ(output, c.output) << c.arguments.back();
    }
    ::unsetenv("STOVANE_TEST_MARKER");
}

TEST_F(RealHostIoTest, ListDirectoryNamesEveryEntry)
{
    std::ofstream(folder / "one").flush();
    std::filesystem::create_directory(folder / "two");
    // The stale name shows that the list is replaced and not added to.
    std::vector<std::string> names{"stale"};
    ASSERT_EQ(io.listDirectory(folder.c_str(), names), 0);
    // A directory is read in no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "one", "two"}));
}

TEST_F(RealHostIoTest, ListDirectoryOfMissingFolderFails)
{
    std::vector<std::string> names;
    errno = 0;
    EXPECT_EQ(io.listDirectory((folder / "absent").c_str(), names), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(RealHostIoTest, MapsAFileAndReportsFailureAsNull)
{
    const std::filesystem::path image = folder / "image";
    // mmap needs an offset on a page boundary. 8192 is two pages of 4096 bytes, and "ROM" starts
    // exactly there, so a mapping with the wrong offset would show "xxx".
    std::ofstream(image, std::ios::binary) << std::string(8192, 'x') << "ROM";
    const int fd = io.open(image.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const long page = io.pageSize();
    ASSERT_EQ(page, ::sysconf(_SC_PAGESIZE));
    void* mapping = io.mapPhysicalMemory(fd, 3, PROT_READ, 8192);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(mapping), 3), "ROM");
    EXPECT_EQ(io.unmapMemory(mapping, 3), 0);
    EXPECT_EQ(io.close(fd), 0);

    errno = 0;
    // mmap reports failure as MAP_FAILED, which is not null; callers of this method test for null
    // instead, and errno still has to tell the reason, here the descriptor -1.
    EXPECT_EQ(io.mapPhysicalMemory(-1, 3, PROT_READ, 0), nullptr);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(RealHostIoTest, RomCallIsRefusedWithoutCalling)
{
    unsigned char registers[32] = {};
    errno = 0;
    EXPECT_EQ(io.romCall(registers, nullptr, 2), -1);
    EXPECT_EQ(errno, ENOSYS);
}

} // namespace
