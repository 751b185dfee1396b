#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachineCopy.h"

// A line longer than the shell's reader takes, pasted at the prompt, is refused whole: the
// message is printed, nothing of the line runs, and its rest does not become a command.
namespace {

using E2E::contains;
using E2E::contentOf;
using E2E::RunResult;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string DELETION = " ctrl slot=2 ld 2 delete forced";

struct LongLineCase {
    const char* reader;
    std::vector<std::string> options;
    std::size_t length;  // of the whole pasted line, its deletion at the end included
};

TEST(LongCommandLineTest, ALineOverTheLimitIsRefusedWholeAndChangesNothing)
{
    const LongLineCase cases[] = {
        {"line editor", {}, 300},
        {"line editor", {}, 253},
        {"plain prompt", {"-nocmdlinehistory"}, 1100},
    };
    for (const LongLineCase& c : cases) {
        const E2E::MachineCopy copy("stovane-long-line");
        const E2E::Launch launch = copy.onCopyOf(DEMO_MACHINE, c.options);
        const std::string machine = copy.folder().file("machine.json");
        const std::string before = contentOf(machine);
        const std::string line = std::string(c.length - DELETION.size(), 'x') + DELETION;
        const RunResult result = E2E::run(launch, line + "\nshow view\nexit\n");
        EXPECT_TRUE(contains(result.output, "Invalid Command - command line too long.")) << c.reader;
        EXPECT_FALSE(contains(result.output, "Error:")) << c.reader << result.output;
        EXPECT_TRUE(contains(result.output, "   view=logical")) << c.reader;
        EXPECT_EQ(contentOf(machine), before) << c.reader;
        EXPECT_EQ(result.status, 0) << c.reader;
    }
}

// A line at the limit still runs.
TEST(LongCommandLineTest, ALineAtTheLimitRuns)
{
    const E2E::MachineCopy copy("stovane-long-line");
    const std::string command = "ctrl slot=2 ld 2 show";
    const std::string line = command + std::string(252 - command.size(), ' ');
    const RunResult result = E2E::run(copy.onCopyOf(DEMO_MACHINE, {}), line + "\nexit\n");
    EXPECT_FALSE(contains(result.output, "command line too long")) << result.output;
    EXPECT_TRUE(contains(result.output, "Logical Drive: 2")) << result.output;
}

} // namespace
