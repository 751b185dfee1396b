#include "cli/lineeditor/ProgramOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

extern "C" void endOnSignal(int signalNumber)
{
    LineEditor::ProgramOutput::flushFromSignalHandler();
    _exit(signalNumber);
}

struct Ended {
    std::string output;
    int signalStatus = -1;
};

// Runs `body` in a child whose standard output, in blocks, goes into a pipe; the child ends
// by a signal whose handler ends the process as the program's does.
Ended runChild(void (*body)())
{
    std::fflush(stdout);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        LineEditor::ProgramOutput::useBlocks();
        std::signal(SIGTERM, endOnSignal);
        body();
        std::raise(SIGTERM);
        _exit(0);
    }
    ::close(pipeEnds[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        ended.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.signalStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

// What every writer of the program put into the buffer reaches the output, in order, also
// when a signal ends the process before the buffer was full.
TEST(ProgramOutput, TheSignalHandlersEndWritesWhatTheBufferHolds)
{
    const Ended ended = runChild([] {
        std::fputs("C library, ", stdout);
        std::cout << "stream, ";
        std::fputs("C library again", stdout);
    });
    EXPECT_EQ(ended.output, "C library, stream, C library again");
    EXPECT_EQ(ended.signalStatus, SIGTERM);
}

TEST(ProgramOutput, NothingBufferedWritesNothing)
{
    const Ended ended = runChild([] { LineEditor::ProgramOutput::flush(); });
    EXPECT_EQ(ended.output, "");
    EXPECT_EQ(ended.signalStatus, SIGTERM);
}

} // namespace
