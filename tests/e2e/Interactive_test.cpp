#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <termios.h>
#include <unistd.h>

#include "ChangingMachine.h"
#include "StovaneProcess.h"
#include "support/NonTextBytes.h"
#include "support/PtySession.h"

namespace {

using E2E::contains;
using E2E::Launch;
using E2E::run;

const Launch PLAIN_PROMPT{{"-nocmdlinehistory"}};
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

TEST(InteractiveTest, PrintsTheBannerAndRunsEachLine)
{
    const auto result = run(PLAIN_PROMPT, "show view\nexit\nshow eoe\n");
    EXPECT_EQ(result.output.rfind("QV Dervanel CLI 9.40.12.0\nDetecting Controllers...Done.\n"
                                  "Type \"help\" for a list of supported commands.\n"
                                  "Type \"exit\" to close the console.\n\n=> ",
                                  0),
              0u)
        << result.output;
    EXPECT_TRUE(contains(result.output, "=> \n   view=logical\n\n=> "));
    EXPECT_FALSE(contains(result.output, "exitonerror"));
    EXPECT_EQ(result.status, 0);
}

// The error code is cleared before each line, so leaving the prompt gives 0.
TEST(InteractiveTest, LeavingThePromptExitsZeroAfterAnError)
{
    for (const char* input : {"bogus\nexit\n", "bogus\nquit\n", "bogus\n"}) {
        const auto result = run(PLAIN_PROMPT, input);
        EXPECT_TRUE(contains(result.output, "Invalid command.")) << input;
        EXPECT_EQ(result.status, 0) << input;
    }
}

TEST(InteractiveTest, ExitOnErrorOptionStopsAtTheFailingCommandWithItsCode)
{
    const auto result = run(Launch{{"-nocmdlinehistory", "-eoe"}}, "show eoe\nbogus\nshow view\n");
    EXPECT_TRUE(contains(result.output, "   exitonerror=enabled"));
    EXPECT_TRUE(contains(result.output, "last command-line entry caused the application to exit.\n"));
    EXPECT_FALSE(contains(result.output, "view=logical"));
    EXPECT_EQ(result.status, 1);
}

// A line too long for the plain prompt is reported and skipped; the session goes on.
TEST(InteractiveTest, ATooLongLineAtThePlainPromptIsReportedNotTakenAsExit)
{
    const auto result = run(PLAIN_PROMPT, std::string(2000, 'x') + "\nshow view\n");
    EXPECT_TRUE(contains(result.output, "Invalid Command - command line too long.")) << result.output;
    EXPECT_TRUE(contains(result.output, "   view=logical"));
    EXPECT_EQ(result.status, 0);
}

// The pager's replies and the plain prompt's lines come from the same input: a reply is not
// taken as the next command, and a command is not taken as a reply.
TEST(InteractiveTest, PagerRepliesAndCommandsShareOnePipedInput)
{
    const auto result = run(Launch{{"-nocmdlinehistory", "-page"}, {"LINES=2"}}, "show view\nq\nshow eoe\nq\n");
    EXPECT_FALSE(contains(result.output, "Invalid command.")) << result.output;
    EXPECT_FALSE(contains(result.output, "view=logical")) << result.output;
    EXPECT_EQ(result.status, 0);
}

// A caught signal ends the process with the signal number as its exit status.
TEST(InteractiveTest, ACaughtSignalGivesItsNumberAsTheStatus)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
        E2E::StovaneProcess process(PLAIN_PROMPT);
        process.readUntil("=> ");
        process.signal(signalNumber);
        EXPECT_EQ(process.exitStatus(), signalNumber);
    }
}

// The child of a pseudo-terminal session: the program with the line editor.
void execWithLineEditor()
{
    unsetenv("ZAMCLI");
    unsetenv("LINES");
    execl(STOVANE_BINARY, STOVANE_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

bool isCanonical(const termios& modes) { return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0; }

TEST(InteractiveTest, TheLineEditorRunsCommandsWithTheTerminalInRawMode)
{
    PtySession session(execWithLineEditor);
    session.readUntil("Type \"exit\" to close the console.\n\n=> ");
    EXPECT_FALSE(isCanonical(session.attributes()));
    session.send("show view\r");
    EXPECT_TRUE(contains(session.readUntil("=> "), "   view=logical"));
    session.send("exit\r");
    EXPECT_EQ(session.exitStatus(), 0);
}

// Byte 255 is an ordinary input byte for the editor, not the end of input.
TEST(InteractiveTest, ByteTwoHundredFiftyFiveDoesNotEndTheSession)
{
    PtySession session(execWithLineEditor);
    session.readUntil("=> ");
    session.send("\xff\r");
    session.send("show view\r");
    EXPECT_TRUE(contains(session.readUntil("view=logical"), "view=logical"));
    session.send("exit\r");
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST(InteractiveTest, TheTerminalIsRestoredWhenASignalEndsTheSession)
{
    PtySession session(execWithLineEditor);
    session.readUntil("=> ");
    EXPECT_FALSE(isCanonical(session.attributes()));
    kill(session.child(), SIGTERM);
    EXPECT_EQ(session.exitStatus(), SIGTERM);
    EXPECT_TRUE(isCanonical(session.attributes()));
}

// Closing the terminal hangs the session up: the hangup signal's number is the status.
TEST(InteractiveTest, ClosingTheTerminalEndsTheSessionWithTheHangupSignal)
{
    PtySession session(execWithLineEditor);
    session.readUntil("=> ");
    session.closeMaster();
    EXPECT_EQ(session.exitStatus(), SIGHUP);
}

TEST(InteractiveTest, TheEndOfInputAtTheLineEditorEndsTheSessionWithZero)
{
    const auto result = run(Launch{{}}, "bogus\r");
    EXPECT_TRUE(contains(result.output, "Invalid command.")) << result.output;
    EXPECT_EQ(result.status, 0);
}

// The head of the refusal of a modify value, which names each byte that is no text as \xNN.
std::string refusalHeadOf(const std::string& value)
{
    std::string shown;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += byte >= 0x20 && byte < 0x7f ? std::string(1, c) : std::string(escaped);
    }
    return "\nError: \"" + shown + "\" is not a valid option";
}

// NUL and every byte above 127, alone and inside a word, typed into a modify value at the line
// editor reach the command as they do at the plain prompt: the value is refused whole with the
// same message, and nothing of the line runs, not even what would be left once the byte was
// dropped. Each reader takes every line in one session; a refused line changes nothing, so
// each line stands on its own.
TEST(InteractiveTest, TheLineEditorRefusesBytesThatAreNoTextAsThePlainPromptDoes)
{
    const std::string modify = "ctrl slot=4 modify ";
    const E2E::ChangingMachine machine(DEMO_MACHINE, "stovane-editor-bytes");
    const std::string before = machine.machineText();
    const std::string simulation = "REVEVAD_SIMULATION=" + machine.machine();
    std::vector<std::string> values;
    std::string typed;
    for (const std::string& text : TestSupport::textsWithNonTextBytes()) {
        values.push_back("rebuildpriority=" + text);
        typed += modify + values.back() + "\n";
    }

    // What the plain prompt answers to each line: the text between its prompts.
    const std::string plain = run(Launch{{"-nocmdlinehistory"}, {simulation}}, typed + "exit\n").output;
    std::vector<std::string> refusals;
    for (std::size_t prompt = plain.find("=> "); prompt != std::string::npos;) {
        const std::size_t next = plain.find("=> ", prompt + 3);
        refusals.push_back(plain.substr(prompt + 3, next == std::string::npos ? next : next - prompt - 3));
        prompt = next;
    }
    ASSERT_EQ(refusals.size(), values.size() + 1) << plain;
    EXPECT_EQ(machine.machineText(), before);

    PtySession session([&simulation] {
        putenv(const_cast<char*>(simulation.c_str()));
        execWithLineEditor();
    });
    session.readUntil("Type \"exit\" to close the console.\n\n=> ");
    for (std::size_t line = 0; line < values.size(); ++line) {
        SCOPED_TRACE(testing::PrintToString(values[line]));
        EXPECT_TRUE(contains(refusals[line], refusalHeadOf(values[line]))) << refusals[line];
        session.send(modify + values[line] + "\r");
        const std::string printed = session.readUntil("\n=> ");
        const std::string echoed = TestSupport::echoedByTheLineEditor(modify + values[line]);
        EXPECT_TRUE(contains(printed, echoed + "\n" + refusals[line])) << printed;
    }
    session.send("exit\r");
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(machine.machineText(), before);
}

} // namespace
