/*
 * Drives the line editor as a user would: a shell runs in a child on a pseudo terminal, receives
 * key bytes, and the test compares what comes back. The child reports an accepted line between <<
 * and >>; lineOf gives that line, wordsOf its split words, and enter the whole output with echo
 * and bells. The history lives in the child, so lines sent to one session can affect later ones
 * there. Further tests check the terminal settings while reading and after the child has ended.
 */
#include "tests/stovane/cli/LineEditorChild.h"

#include "cli/grammar/CommandLineLimits.h"
#include "support/NonTextBytes.h"

#include <fcntl.h>

namespace {

constexpr const char* UP = "\x1b[A";
constexpr const char* DOWN = "\x1b[B";
constexpr const char* RIGHT = "\x1b[C";
constexpr const char* LEFT = "\x1b[D";
constexpr const char* HOME = "\x1b[1~";
constexpr const char* INSERT = "\x1b[2~";
constexpr const char* DELETE = "\x1b[3~";
constexpr const char* END = "\x1b[4~";
constexpr const char* PAGE_UP = "\x1b[5~";
constexpr const char* F1 = "\x1b[11~";
constexpr const char* F2 = "\x1b[12~";
constexpr const char* F3 = "\x1b[13~";

std::string keys(std::initializer_list<std::string_view> parts)
{
    std::string all;
    for (std::string_view part : parts) {
        all += part;
    }
    return all;
}

struct LineCase {
    std::string keys;
    std::string line;
};

TEST(LineEditor, EditingKeysShapeTheLine)
{
    // In the third case the cursor is just after a when X is typed, which gives aXbc. INSERT puts
    // in a blank instead of switching a mode, and 0x15 clears the whole line, text after the
    // cursor included. \xff and b are separate literals because \xffb would be read as one hex
    // escape.
    const LineCase cases[] = {
        {"abc\r", "abc"},
        {"abc\n", "abc"},
        {keys({"abc", LEFT, LEFT, "X\r"}), "aXbc"},
        {keys({"abc", HOME, DELETE, "\r"}), "bc"},
        {keys({"abc", HOME, INSERT, "\r"}), " abc"},
        {keys({"abc", LEFT, INSERT, "\r"}), "ab c"},
        {keys({"abc", HOME, RIGHT, "X\r"}), "aXbc"},
        {keys({"abc", HOME, END, "X\r"}), "abcX"},
        {"abc\x7f\r", "ab"},
        {"abc\b\r", "ab"},
        {keys({"abc", LEFT, "\b\r"}), "ac"},
        {"abc\x15xy\r", "xy"},
        {"abc\x03xy\r", "xy"},
        {keys({"abc", LEFT, "\x15z\r"}), "z"},
        {"abc\x1b\x1b\x1b\x1bz\r", "z"},
        // A UTF-8 character stays in the line as typed.
        {"h\xc3\xa9\r", "h\xc3\xa9"},
        {keys({"a\xff" "b", LEFT, LEFT, "\b\r"}), "\xff" "b"},
    };
    ShellSession shell;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        EXPECT_EQ(shell.lineOf(c.keys), c.line);
    }
}

TEST(LineEditor, EchoesWithBackspacesAndBlanksOnly)
{
    ShellSession shell;
    // After X the editor prints the tail bc again and steps back over it with two backspaces. A
    // deletion at the end is a step back, a blank over the old character and another step back.
    EXPECT_TRUE(shell.enter(keys({"abc", LEFT, LEFT, "X\r"})).starts_with("abc\b\bXbc\b\b\n"));
    EXPECT_TRUE(shell.enter("ab\b\r").starts_with("ab\b \b\n"));
}

// A byte the terminal cannot be given as it is takes one column as "?", so the cursor keeps
// its place on the screen; the line holds the byte itself.
TEST(LineEditor, EchoesAKeptByteAsOneStandIn)
{
    ShellSession shell;
    const std::string printed = shell.enter(keys({"a\xff" "b", LEFT, LEFT, "X\r"}));
    EXPECT_TRUE(printed.starts_with("a?b\b\bX?b\b\b\n")) << testing::PrintToString(printed);
    EXPECT_TRUE(printed.ends_with("<<aX\xff" "b>>\n")) << testing::PrintToString(printed);
}

// NUL and every byte above 127, alone and inside a word, stay in the line as typed, each echoed
// as one "?" without a bell: none is dropped, so that the command refuses the value whole.
TEST(LineEditor, KeepsEveryByteThatIsNoText)
{
    ShellSession shell;
    for (const std::string& text : TestSupport::textsWithNonTextBytes()) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string printed = shell.enter(text + "\r");
        EXPECT_TRUE(printed.starts_with(TestSupport::echoedByTheLineEditor(text) + "\n")) << testing::PrintToString(printed);
        EXPECT_TRUE(printed.ends_with("<<" + text + ">>\n")) << testing::PrintToString(printed);
        EXPECT_EQ(countBells(printed), 0u);
    }
}

struct BellCase {
    std::string keys;
    std::size_t bells;
};

TEST(LineEditor, KeysWithoutMeaningRingTheBell)
{
    // ESC [ Z rings twice: the key decoder rings for the unknown sequence, and the editor for the
    // key code it then gets. Backspace on an empty line and DOWN with nothing to browse are
    // silent.
    const BellCase cases[] = {
        {"\b\r", 0},
        {keys({LEFT, "\r"}), 1},
        {keys({HOME, "\r"}), 1},
        {keys({"a", RIGHT, "\r"}), 1},
        {keys({"a", END, "\r"}), 1},
        {keys({"a", DELETE, "\r"}), 1},
        {keys({UP, "\r"}), 1},
        {keys({DOWN, "\r"}), 0},
        {keys({F2, "\r"}), 1},
        {keys({PAGE_UP, "\r"}), 1},
        {"\x1b\x1b\r", 1},
        {"\x1b[Z\r", 2},
        {"\x01\r", 1},
    };
    for (const BellCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // A new session per case keeps the history empty, which the UP and DOWN cases rely on.
        ShellSession shell;
        EXPECT_EQ(countBells(shell.enter(c.keys)), c.bells);
    }
}

TEST(LineEditor, ALoneEscapeRingsTwice)
{
    ShellSession shell;
    shell.pty().send("\x1b");
    // Both bells must be in before more is typed: an x sent too early would be taken as the second
    // byte of the escape sequence and lost.
    EXPECT_EQ(shell.pty().readUntil("\a\a"), "\a\a");
    EXPECT_EQ(shell.lineOf("x\r"), "x");
}

TEST(LineEditor, WithTheBellSwitchedOffNothingRings)
{
    ShellSession shell(false);
    std::string printed;
    for (const std::string& line : {keys({LEFT, HOME, UP, "\x1b\x1b", "\x1b[Z", "\x01\r"}), std::string("c\t\t\r"),
                                    std::string("modify rai\t\t\t\r"), std::string(Grammar::MAX_EDITOR_LINE_LENGTH + 1, 'a') + "\r"}) {
        printed += shell.enter(line);
    }
    shell.pty().send("\x1b");
    shell.pty().send(keys({"\x1b[D", "\r"}));
    printed += shell.pty().readUntil(REPORT_END);
    EXPECT_EQ(countBells(printed), 0u) << printed;
}

TEST(LineEditor, HistoryBrowsesAcceptedLines)
{
    ShellSession shell;
    shell.enter("one\r");
    shell.enter("two\r");
    EXPECT_EQ(shell.lineOf(keys({UP, "\r"})), "two");
    EXPECT_EQ(shell.lineOf(keys({UP, UP, "\r"})), "one");
    EXPECT_EQ(shell.lineOf(keys({F3, F3, F3, DOWN, "\r"})), "two");
    EXPECT_EQ(shell.lineOf(keys({UP, DOWN, "\r"})), "");
    // Browsing replaces the typed text for good: DOWN past the newest entry gives an empty line.
    EXPECT_EQ(shell.lineOf(keys({"typed", UP, DOWN, "\r"})), "");
    // Clearing the line returns the browse position to the newest entry.
    EXPECT_EQ(shell.lineOf(keys({"typed", UP, "\x15", UP, UP, "\r"})), "one");
}

TEST(LineEditor, HistoryStoresNoEmptyRepeatedOrCommentLines)
{
    ShellSession shell;
    shell.enter("\r");
    EXPECT_EQ(countBells(shell.enter(keys({UP, "\r"}))), 1u);
    shell.enter("one\r");
    shell.enter("one\r");
    shell.enter("# a comment\r");
    // The first UP finds one and the second rings because nothing older is stored, so the repeat
    // left no entry of its own.
    const std::string printed = shell.enter(keys({UP, UP, "\r"}));
    EXPECT_EQ(countBells(printed), 1u);
    EXPECT_TRUE(printed.ends_with("<<one>>\n"));
}

TEST(LineEditor, LinesOverTheLimitAreReportedAndDropped)
{
    ShellSession shell;
    const std::string longest(Grammar::MAX_EDITOR_LINE_LENGTH, 'a');
    EXPECT_EQ(shell.lineOf(longest + "\r"), longest);

    const std::string printed = shell.enter(longest + "b\r");
    EXPECT_NE(printed.find(Grammar::LINE_TOO_LONG_MESSAGE), std::string::npos);
    EXPECT_TRUE(printed.ends_with("<<>>\n"));

    // Text inserted before the end grows the line past the limit too.
    const std::string inserted = shell.enter(std::string(200, 'a') + HOME + std::string(53, 'b') + "\r");
    // The line is 253 characters long while the cursor is only at 53, so the limit has to be
    // checked against the length.
    EXPECT_NE(inserted.find(Grammar::LINE_TOO_LONG_MESSAGE), std::string::npos);
    EXPECT_TRUE(inserted.ends_with("<<>>\n"));
    EXPECT_EQ(shell.lineOf(keys({UP, "\r"})), longest);

    // The rest of a pasted line over the limit is dropped up to its line end: none of it
    // comes back as a line of its own, and the next line is read whole.
    const std::string pasted = shell.enter(std::string(280, 'x') + " ctrl slot=2 ld 2 delete forced\r");
    EXPECT_NE(pasted.find(Grammar::LINE_TOO_LONG_MESSAGE), std::string::npos);
    EXPECT_TRUE(pasted.ends_with("<<>>\n"));
    EXPECT_EQ(shell.lineOf("show\r"), "show");
}

TEST(LineEditor, SplitsTheAcceptedLineIntoAsManyWordsAsItHas)
{
    ShellSession shell;
    // Two blanks in a row enclose an empty word. Unquoted words come out in lower case; the quoted
    // one keeps its case and its blank and is marked Q in the report.
    EXPECT_EQ(shell.wordsOf("A  b \"C d\" E\r"), "words=5:a||b|QC d|e|");
    std::string many;
    std::string expected = "words=30:";
    for (int i = 1; i <= 30; ++i) {
        many += "w" + std::to_string(i) + " ";
        expected += "w" + std::to_string(i) + "|";
    }
    many.pop_back();
    EXPECT_EQ(shell.wordsOf(many + "\r"), expected);
    EXPECT_EQ(shell.wordsOf("#x y\r"), "words=0:");
}

TEST(LineEditor, MovingToTheWidthColumnRedrawsTheLineStart)
{
    ShellSession shell(true, 24);
    const std::string typed = "abcdefghijklmnopqrstuv";
    const std::string printed = shell.enter(keys({typed, LEFT, LEFT, "\r"}));
    // The prompt "=> " and 21 characters fill the 24 columns. The first LEFT, from 22 to 21, is a
    // plain backspace; the second, to 20, goes back 20 places and prints the prompt and the first
    // 20 characters again.
    const std::string redraw = std::string(20, '\b') + Prompt + typed.substr(0, 20);
    EXPECT_NE(printed.find(typed + "\b" + redraw), std::string::npos) << testing::PrintToString(printed);
}

TEST(LineEditor, TheTerminalIsRawOnlyWhileReading)
{
    ShellSession shell;
    const termios reading = shell.pty().attributes();
    // Without ICANON keys arrive one at a time, without ECHO the editor alone prints them, and
    // without ISIG Ctrl-C comes in as byte 3, which clears the line. OPOST stays on so that the
    // driver still processes line ends on output.
    EXPECT_EQ(reading.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_NE(reading.c_oflag & OPOST, 0u);
    shell.pty().send("quit\r");
    shell.pty().readUntil(REPORT_END);
    EXPECT_EQ(shell.pty().exitStatus(), 0);
    EXPECT_EQ(shell.pty().attributes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

TEST(LineEditor, AFailedReadEndsTheProcessWithTheTerminalRestored)
{
    PtySession session([] {
        // With nothing typed, a non-blocking read fails at once instead of waiting, which is how
        // the test provokes a read error.
        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        runShell(true);
    });
    session.readUntil(Prompt);
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(session.attributes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

TEST(LineEditor, EndOfInputEndsTheProcessWithStatusZero)
{
    PtySession session([] {
        // Closing the master hangs up the terminal, and the default action of SIGHUP would kill
        // the child before it could read the end of input.
        std::signal(SIGHUP, SIG_IGN);
        runShell(true);
    });
    session.readUntil(Prompt);
    session.send("abc");
    session.readUntil("abc");
    session.closeMaster();
    EXPECT_EQ(session.exitStatus(), 0);
}

// Differs from the 0 of a normal end, so the status shows that the handler ran.
constexpr int SIGNAL_EXIT_STATUS = 7;

void restoreAndExit(int)
{
    CmdLineProcessor::Restore_Terminal();
    _exit(SIGNAL_EXIT_STATUS);
}

TEST(LineEditor, TheRestoreCallServesASignalHandler)
{
    PtySession session([] {
        std::signal(SIGTERM, restoreAndExit);
        runShell(true);
    });
    // At the prompt the handler is installed and the terminal raw, so the signal meets the state
    // to be tested.
    session.readUntil(Prompt);
    EXPECT_EQ(session.attributes().c_lflag & ICANON, 0u);
    kill(session.child(), SIGTERM);
    EXPECT_EQ(session.exitStatus(), SIGNAL_EXIT_STATUS);
    EXPECT_NE(session.attributes().c_lflag & ICANON, 0u);
}

TEST(LineEditor, TabCompletesAndListsChoices)
{
    const LineCase cases[] = {
        {"sh\t\r", "show "},
        {"SH\t\r", "show "},
        {"ctrl sl\t1 show\r", "ctrl slot=1 show"},
        {"c\t\r", "c"},
        {"\t\r", ""},
        {"modify rai\t\r", "modify raid"},
        {"ctrl chassisname=\"My Box\" sh\t\r", "ctrl chassisname=\"My Box\" show "},
        // The first TAB finds nothing for "all"; the second completes the word before the cursor.
        {keys({"ctrl sl all", LEFT, LEFT, LEFT, LEFT, "\t\t1\r"}), "ctrl slot=1 all"},
    };
    ShellSession shell;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        EXPECT_EQ(shell.lineOf(c.keys), c.line);
    }
}

TEST(LineEditor, SecondTabListsTheChoices)
{
    ShellSession shell;
    std::string printed = shell.enter("ctrl s\t\t\r");
    EXPECT_NE(printed.find("\n[ serialnumber | slot ]\n=> ctrl s"), std::string::npos) << printed;

    printed = shell.enter("modify rai\t\t\t\r");
    // The first TAB extends rai to raid, the second lists the choices and the third tries
    // completion again. Each rings, but the list must come only once: the same position found from
    // both ends shows that.
    EXPECT_EQ(countBells(printed), 3u);
    EXPECT_EQ(printed.find("[ raid"), printed.rfind("[ raid"));
    EXPECT_NE(printed.find("\n[ raid | raid1writebuffering ]\n=> modify raid"), std::string::npos) << printed;

    EXPECT_EQ(countBells(shell.enter("ctrl\t\r")), 1u);
    EXPECT_EQ(countBells(shell.enter("\t\t\r")), 0u);
}

TEST(LineEditor, F1ShowsHelpOfTheWordReached)
{
    ShellSession shell;
    // ctr has one completion, so the line becomes "ctrl " even though that word has no help; ctrl
    // typed in full has nothing to complete and gets the general message.
    std::string printed = shell.enter(keys({"ctr", F1, "\r"}));
    EXPECT_NE(printed.find("\n(No help available)\n=> ctrl "), std::string::npos) << printed;
    EXPECT_TRUE(printed.ends_with("<<ctrl >>\n"));

    printed = shell.enter(keys({"ctrl", F1, "\r"}));
    EXPECT_NE(printed.find("Invalid or Incomplete Command - No help available."), std::string::npos) << printed;

    // Completion shortens this line; the cursor must stay inside it.
    EXPECT_EQ(shell.lineOf(keys({"sh      ", F1, "x\r"})), "show x");
}

} // namespace
