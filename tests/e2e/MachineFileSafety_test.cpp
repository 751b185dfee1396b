#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// The program started on a machine file that is no regular file, or whose bytes would reach the
// terminal raw: it stops at once with one message, the file's bytes shown escaped.
namespace {

using E2E::Launch;
using E2E::StovaneProcess;

struct Ended {
    int status;
    std::string output;
};

// Runs the program; one that hangs is killed once its output has stayed silent for the
// process helper's read limit, and shows as ended by a signal.
Ended runOn(const std::string& machineFile)
{
    StovaneProcess process(Launch{{"ctrl all show"}, {"REVEVAD_SIMULATION=" + machineFile}});
    process.closeInput();
    Ended ended{0, process.readAll()};
    if (ended.output.empty())
        process.signal(SIGKILL);
    ended.status = process.exitStatus();
    return ended;
}

class MachineFileSafetyTest : public ::testing::Test {
protected:
    TestSupport::TempDirectory folder{"stovane-machine-file"};
};

TEST_F(MachineFileSafetyTest, AFifoADeviceAndAFolderAreRefusedAtOnce)
{
    const std::string fifo = folder.file("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {fifo, "Error: machine file " + fifo + ": is not a regular file\n"},
        {"/dev/zero", "Error: machine file /dev/zero: is not a regular file\n"},
        {folder.path().string(), "Error: machine file " + folder.path().string() + ": is a folder, not a machine file\n"},
    };
    for (const auto& c : cases) {
        const Ended ended = runOn(c.file);
        EXPECT_EQ(ended.output, c.message) << c.file;
        EXPECT_EQ(ended.status, 1) << c.file;
    }
}

TEST_F(MachineFileSafetyTest, TheFilesBytesReachTheTerminalEscaped)
{
    const std::string file = folder.file("machine.json");
    std::ofstream(file) << "{\"controllers\": [], \"\\u001b]2;owned\\u0007\": 1}";
    const Ended ended = runOn(file);
    EXPECT_EQ(ended.output, "Error: machine file " + file + ": $.\\x1B]2;owned\\x07: unknown field\n");
    EXPECT_EQ(ended.status, 1);
}

} // namespace
