/*
 * Checks how text reaches the output stream: directly, or through a static page buffer that is
 * shown later in pages. Buffering starts when an environment variable holds the exact text TRUE or
 * when paging is switched on, and pageOutput then empties the buffer. A scripted terminal supplies
 * the window height and the replies to the page prompt, and a scratch host supplies the
 * environment. As the buffer, the paging switch and the terminal are shared by all printers, the
 * fixture resets them around each test.
 */
#include "cli/output/CLIPrinter.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>

#include "cli/lineeditor/PagerTerminal.h"
#include "support/ScratchHostIo.h"

namespace {

const std::string PROMPT = "Press '+', '-', or 'q'  and then Enter for next page, previous page, and quit: ";

// A terminal with a given window height and a script of replies; end of input after them.
class ScriptedTerminal : public LineEditor::PagerTerminal {
public:
    // Until a test sets a window this reports failure, like an output that is not a terminal.
    bool windowRows(std::uint32_t& rows) override
    {
        rows = m_rows;
        return m_hasWindow;
    }

    std::string readReply() override
    {
        if (beforeReply) {
            beforeReply();
        }
        // An empty reply stands for the end of input, so a script that is too short cannot hang a
        // test.
        if (replies.empty()) {
            return {};
        }
        std::string reply = replies.front();
        replies.pop_front();
        return reply;
    }

    void setWindow(std::uint32_t rows)
    {
        m_rows = rows;
        m_hasWindow = true;
    }

    std::deque<std::string> replies;
    // Called as each reply is awaited.
    std::function<void()> beforeReply;

private:
    std::uint32_t m_rows = 0;
    bool m_hasWindow = false;
};

// A stream buffer that keeps what its flushes sent on: the text a terminal shows.
class FlushedText : public std::stringbuf {
public:
    std::string sent;
    int flushes = 0;

protected:
    // Runs on each flush of the stream. The whole content is copied, so the sent text grows from
    // flush to flush and lags behind what is merely written.
    int sync() override
    {
        ++flushes;
        sent = str();
        return 0;
    }
};

// The text "l<first>\n" to "l<last>\n".
std::string numbered(int first, int last)
{
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += "l" + std::to_string(i) + "\n";
    }
    return text;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous terminal is kept so that it can be put back; this one dies with the fixture
        // and must not stay registered.
        m_previousTerminal = CLIPrinter::setTerminal(&m_terminal);
        CLIPrinter::m_pSS.str("");
        CLIPrinter::setPaging(false);
    }

    void TearDown() override
    {
        CLIPrinter::setPaging(false);
        CLIPrinter::m_pSS.str("");
        CLIPrinter::setTerminal(m_previousTerminal);
    }

    // Buffers the lines "l1\n" to "l<count>\n" through the printer.
    void bufferLines(int count)
    {
        m_host.environment["ZAMCLI"] = "TRUE";
        for (int i = 1; i <= count; ++i) {
            m_printer.printLine("l" + std::to_string(i));
        }
    }

    TestSupport::ScratchHostIo m_host;
    ScriptedTerminal m_terminal;
    LineEditor::PagerTerminal* m_previousTerminal = nullptr;
    std::ostringstream m_out;
    CLIPrinter m_printer{&m_out};
};

TEST_F(PrinterTest, PadsToTheWidth)
{
    m_printer.printPadded("ab", 5);
    m_printer.printPadded("abcdef", 3);
    m_printer.printLine("");
    // The line break counts towards the width: "x" and its break are two characters, so two blanks
    // follow on the next line. Text longer than the width, such as "abcdef" for 3, is printed
    // whole.
    m_printer.printLine("x", 4);
    EXPECT_EQ(m_out.str(), "ab   abcdef\nx\n  ");
}

// Device texts reach the terminal escaped, on the direct path and through the page buffer.
TEST_F(PrinterTest, ControlBytesAreShownEscaped)
{
    // The escape and carriage return bytes become visible text, while the line break that ends the
    // line stays a real one.
    m_printer.printLine("Model: P\x1b[8m440\r");
    EXPECT_EQ(m_out.str(), "Model: P\\x1b[8m440\\x0d\n");
    m_out.str("");
    bufferLines(0);
    m_printer.print("Serial: \x1b[2J\n");
    m_printer.pageOutput();
    EXPECT_EQ(m_out.str(), "Serial: \\x1b[2J\n");
}

TEST_F(PrinterTest, EmbeddedModeNeedsExactlyTRUE)
{
    const struct {
        const char* value;
        bool buffered;
    } cases[] = {{"TRUE", true}, {"true", false}, {"TRUE ", false}, {"", false}};
    for (const auto& c : cases) {
        m_host.environment["ZAMCLI"] = c.value;
        m_out.str("");
        // Both places are cleared for each value, since the text must turn up in exactly one of
        // them.
        CLIPrinter::m_pSS.str("");
        m_printer.print("text");
        EXPECT_EQ(m_out.str(), c.buffered ? "" : "text") << '"' << c.value << '"';
        EXPECT_EQ(CLIPrinter::m_pSS.str(), c.buffered ? "text" : "") << '"' << c.value << '"';
    }
}

TEST_F(PrinterTest, PagingBuffersOutput)
{
    CLIPrinter::setPaging(true);
    m_printer.print("text");
    EXPECT_EQ(m_out.str(), "");
    EXPECT_EQ(CLIPrinter::m_pSS.str(), "text");
}

TEST_F(PrinterTest, DisabledPrinterPrintsNothing)
{
    m_printer.m_enabled = false;
    m_printer.print("a");
    m_printer.printLine("b");
    m_printer.printPadded("c", 4);
    m_printer.printMultiLine("d*-*e", "", "\n", 0);
    // The result depends on the text alone, so it is true even though nothing is printed.
    EXPECT_TRUE(m_printer.printIfNotEmpty("f"));
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(PrinterTest, PrintIfNotEmpty)
{
    EXPECT_FALSE(m_printer.printIfNotEmpty(""));
    EXPECT_TRUE(m_printer.printIfNotEmpty("x"));
    EXPECT_EQ(m_out.str(), "x");
}

TEST_F(PrinterTest, CopiesShareTheStream)
{
    CLIPrinter copy(m_printer);
    copy.print("a");
    CLIPrinter assigned(nullptr);
    assigned = m_printer;
    assigned.print("b");
    EXPECT_EQ(m_out.str(), "ab");
}

TEST_F(PrinterTest, PrinterWithoutStreamWritesNothing)
{
    // A null stream is allowed, and both printing and paging then do nothing.
    CLIPrinter printer(nullptr);
    printer.print("lost");
    printer.pageOutput();
    EXPECT_EQ(m_out.str(), "");
}

void upperCase(std::string& text)
{
    for (char& c : text) {
        // toupper is undefined for negative values other than EOF, so the character is made
        // unsigned first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

TEST_F(PrinterTest, PrintsEachMemberOfACompoundValue)
{
    // The text "*-*" separates the members. Each gets its own prefix and suffix, and the repeated
    // "a" is not merged.
    m_printer.printMultiLine("a*-*b*-*a", "<", ">\n", 0, upperCase);
    // Prefix, member and suffix are padded together: "[c]" has three characters, so a width of 4
    // adds one blank. An empty value prints neither prefix nor suffix.
    m_printer.printMultiLine("c", "[", "]", 4, nullptr);
    m_printer.printMultiLine("", "prefix", "suffix", 0);
    EXPECT_EQ(m_out.str(), "<A>\n<B>\n<A>\n[c] ");
}

TEST_F(PrinterTest, WithoutPageLengthTheBufferIsShownAtOnce)
{
    // The null entry must come first: it leaves LINES unset, and a value set later stays for the
    // following rounds.
    const char* values[] = {nullptr, "0", "abc"};
    for (const char* lines : values) {
        if (lines) {
            m_host.environment["LINES"] = lines;
        }
        m_out.str("");
        bufferLines(3);
        m_printer.pageOutput();
        EXPECT_EQ(m_out.str(), "l1\nl2\nl3\n") << (lines ? lines : "unset");
        EXPECT_EQ(CLIPrinter::m_pSS.str(), "");
    }
}

// The page length as text, the number of buffered lines, the scripted replies and the full output,
// prompts included.
struct PagerCase {
    const char* name;
    const char* lines;
    int bufferedLines;
    std::deque<std::string> replies;
    std::string expected;
};

void PrintTo(const PagerCase& c, std::ostream* out) { *out << c.name; }

class PagerTest : public PrinterTest, public ::testing::WithParamInterface<PagerCase> {};

TEST_P(PagerTest, ShowsPages)
{
    const PagerCase& c = GetParam();
    m_host.environment["LINES"] = c.lines;
    m_terminal.replies = c.replies;
    bufferLines(c.bufferedLines);
    m_printer.pageOutput();
    EXPECT_EQ(m_out.str(), c.expected);
    // The buffer is empty afterwards however the pager was left, by "q" or past the last page.
    EXPECT_EQ(CLIPrinter::m_pSS.str(), "");
}

// One row is kept for the prompt, so a length of 3 shows two lines per page, but never fewer than
// one. The final line break leaves an empty last line: 8 lines make four full pages and a fifth
// with just that line. A full page is followed by the prompt even when it is the last, as with 3
// lines; a shorter last page ends the pager without one. An unknown reply shows nothing and the
// next reply is read.
INSTANTIATE_TEST_SUITE_P(
    Replies, PagerTest,
    ::testing::Values(
        PagerCase{"PagesOfTwoWithTrailingEmptyLine", "3", 8, {"+", "+", "+", "+"},
                  numbered(1, 2) + PROMPT + numbered(3, 4) + PROMPT + numbered(5, 6) + PROMPT + numbered(7, 8) +
                      PROMPT + "\n"},
        PagerCase{"EndOfInputCountsAsEnter", "3", 4, {}, numbered(1, 2) + PROMPT + numbered(3, 4) + PROMPT + "\n"},
        PagerCase{"PreviousOnFirstPageShowsItAgain", "3", 8, {"-", "q"},
                  numbered(1, 2) + PROMPT + numbered(1, 2) + PROMPT},
        PagerCase{"PreviousOnThirdPageShowsSecond", "3", 8, {"+", "+", "-", "q"},
                  numbered(1, 2) + PROMPT + numbered(3, 4) + PROMPT + numbered(5, 6) + PROMPT + numbered(3, 4) + PROMPT},
        PagerCase{"OtherReplyIsIgnored", "3", 8, {"x", "q"}, numbered(1, 2) + PROMPT},
        PagerCase{"OnlyFirstCharacterCounts", "3", 3, {"+more", "qx"},
                  numbered(1, 2) + PROMPT + numbered(3, 3) + "\n" + PROMPT},
        PagerCase{"TrailingTextAfterDigits", "24x", 30, {"q"}, numbered(1, 23) + PROMPT},
        PagerCase{"LengthOneShowsOneLinePerPage", "1", 2, {"+", "+", "q"},
                  numbered(1, 1) + PROMPT + numbered(2, 2) + PROMPT + "\n" + PROMPT},
        PagerCase{"LengthTwoShowsOneLinePerPage", "2", 1, {"+", "q"}, numbered(1, 1) + PROMPT + "\n" + PROMPT},
        PagerCase{"PlusOnFullLastPageEnds", "3", 3, {"+", "+"}, numbered(1, 2) + PROMPT + numbered(3, 3) + "\n" + PROMPT},
        PagerCase{"MinusOnLastPageGoesBack", "3", 3, {"+", "-", "q"},
                  numbered(1, 2) + PROMPT + numbered(3, 3) + "\n" + PROMPT + numbered(1, 2) + PROMPT}),
    [](const ::testing::TestParamInfo<PagerCase>& info) { return info.param.name; });

TEST_F(PrinterTest, PagingUsesTheWindowHeight)
{
    CLIPrinter::setPaging(true);
    // LINES is not set, so the height comes from the window: 4 rows leave three lines and the
    // prompt.
    m_terminal.setWindow(4);
    m_terminal.replies = {"q"};
    bufferLines(5);
    m_printer.pageOutput();
    EXPECT_EQ(m_out.str(), numbered(1, 3) + PROMPT);
}

TEST_F(PrinterTest, FailedWindowQueryMeansNoPageLimit)
{
    CLIPrinter::setPaging(true);
    bufferLines(5);
    m_printer.pageOutput();
    // All lines come without a prompt. The empty line after the final break is printed too, unlike
    // in the output without paging.
    EXPECT_EQ(m_out.str(), numbered(1, 5) + "\n");
}

// Direct prints go out in blocks: no print flushes the stream on its own, while the pager's
// prompt is sent on before its reply is awaited.
TEST_F(PrinterTest, OnlyThePagerPromptAndAnExplicitFlushSendTheOutputOn)
{
    FlushedText buffer;
    std::ostream stream(&buffer);
    const CLIPrinter printer(&stream);
    for (int i = 0; i < 100; ++i) {
        printer.printLine("direct");
    }
    // The text was written but not sent on, even after a hundred complete lines.
    EXPECT_EQ(buffer.flushes, 0);
    printer.flush();
    std::string direct;
    for (int i = 0; i < 100; ++i) {
        direct += "direct\n";
    }
    EXPECT_EQ(buffer.sent, direct);

    m_host.environment["LINES"] = "3";
    m_terminal.replies = {"q"};
    std::string shownAtReply;
    // Takes its copy at the moment the reply is awaited; a look after pageOutput could not tell
    // whether the prompt was sent in time.
    m_terminal.beforeReply = [&] { shownAtReply = buffer.sent; };
    bufferLines(5);
    printer.pageOutput();
    EXPECT_EQ(shownAtReply, direct + numbered(1, 2) + PROMPT);
}

TEST_F(PrinterTest, QuitDiscardsTheRestOfTheBuffer)
{
    m_host.environment["LINES"] = "3";
    m_terminal.replies = {"q"};
    bufferLines(5);
    m_printer.pageOutput();
    // Without a page length anything left in the buffer would be shown at once, so empty output
    // proves that "q" threw the rest away.
    m_host.environment.erase("LINES");
    m_out.str("");
    m_printer.pageOutput();
    EXPECT_EQ(m_out.str(), "");
}

} // namespace
