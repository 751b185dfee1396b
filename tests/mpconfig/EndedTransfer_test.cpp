// A run that waits on the board is ended by SIGTERM at once, and what it was writing goes: the
// log that was being written leaves the old one as it was. SIGINT never ends it.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeChannelBoard.h"
#include "mpconfig/ChildProcess.h"
#include "mpconfig/RunTemporaries.h"
#include "mpconfig/VykOperations.h"
#include "support/TempDirectory.h"

namespace {

int readyFd = -1;

// A board that never answers: the receive tells the test that it waits, then waits for ever.
std::uint32_t waitForever(Kelvat::TrsCiChannel*, void*, std::uint32_t, std::uint32_t*, const std::int32_t*)
{
    const char byte = 0;
    if (::write(readyFd, &byte, 1) == 1)
        ::poll(nullptr, 0, -1);
    return 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(EndedTransfer, ATerminationEndsARunThatWaitsOnTheBoardAndKeepsTheOldLog)
{
    // An interrupt first: were it not ignored, it would end the run before the termination.
    const std::vector<std::vector<int>> signalSequences = {{SIGTERM}, {SIGINT, SIGTERM}};
    for (const std::vector<int>& signals : signalSequences) {
        const int signal = signals.back();
        TestSupport::TempDirectory folder("kelvat-ended");
        const std::string script = folder.file("script.xml");
        const std::string log = folder.file("log.txt");
        std::ofstream(script) << "<TAVCL VERSION=\"2.0\"/>\n";
        std::ofstream(log) << "old log\n";
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        KelvatTest::ChildProcess run([&] {
            KelvatTest::FakeChannelBoard board;
            Kelvat::ProgramState& state = Kelvat::programState();
            state.script_file = script;
            state.log_file = log;
            state.channelFunctions.TrsCiRecv = waitForever;
            readyFd = ready[1];
            Kelvat::RunTemporaries::end_on_signals();
            Kelvat::send_script();
            return 0;
        });
        char byte = 0;
        pollfd waiting{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 60000), 1) << "the run never waited on the board";
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        for (const int sent : signals)
            ::kill(run.pid(), sent);
        const int status = run.wait();
        EXPECT_TRUE(WIFSIGNALED(status)) << signals.size();
        EXPECT_EQ(WTERMSIG(status), signal) << signals.size();
        EXPECT_EQ(readFile(log), "old log\n");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "script.xml"})) << signals.size();
        ::close(ready[0]);
        ::close(ready[1]);
    }
}
