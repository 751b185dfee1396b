#include "cli/output/CLIPrinter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/lineeditor/PagerTerminal.h"
#include "cli/lineeditor/TerminalText.h"
#include "common/CompoundAttributeValue.h"
#include "common/NumberParsing.h"
#include "common/String.h"
#include "platform/Host.h"

namespace {

constexpr const char* EMBEDDED_MODE_VARIABLE = "ZAMCLI";
constexpr const char* EMBEDDED_MODE_VALUE = "TRUE";
constexpr const char* PAGE_LENGTH_VARIABLE = "LINES";
constexpr std::uint32_t NO_PAGE_LIMIT = 0xFFFFFFFFu;
constexpr const char* PAGER_PROMPT =
    "Press '+', '-', or 'q'  and then Enter for next page, previous page, and quit: ";
constexpr char NEXT_PAGE = '+';
constexpr char PREVIOUS_PAGE = '-';
constexpr char QUIT = 'q';

LineEditor::PagerTerminal* g_terminal = nullptr;

LineEditor::PagerTerminal& terminal()
{
    return g_terminal ? *g_terminal : LineEditor::realPagerTerminal();
}

// The text split at every newline; the text after the last newline is a line of its own.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

void emptyPageBuffer()
{
    CLIPrinter::m_pSS.str(std::string());
    CLIPrinter::m_pSS.clear();
}

} // namespace

std::stringstream CLIPrinter::m_pSS;
bool CLIPrinter::m_doPage = false;

void defaultHelper(std::string&) {}

CLIPrinter::CLIPrinter(std::ostream* stream) : m_enabled(true), m_stream(stream) {}

void CLIPrinter::setPaging(bool doPage)
{
    m_doPage = doPage;
}

bool CLIPrinter::isEmbeddedMode()
{
    const char* value = Platform::host().getenv(EMBEDDED_MODE_VARIABLE);
    return value != nullptr && std::strcmp(value, EMBEDDED_MODE_VALUE) == 0;
}

void CLIPrinter::padToWidth(std::string& text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
}

LineEditor::PagerTerminal* CLIPrinter::setTerminal(LineEditor::PagerTerminal* replacement)
{
    LineEditor::PagerTerminal* previous = g_terminal;
    g_terminal = replacement;
    return previous;
}

void CLIPrinter::printPadded(const std::string& text, int width) const
{
    if (!m_enabled) {
        return;
    }
    std::string padded = text;
    padToWidth(padded, width);
    if (isEmbeddedMode() || m_doPage) {
        m_pSS << padded;
        return;
    }
    write(padded);
}

void CLIPrinter::print(const std::string& text) const
{
    printPadded(text, 0);
}

bool CLIPrinter::printIfNotEmpty(const std::string& text) const
{
    if (text.empty()) {
        return false;
    }
    printPadded(text, 0);
    return true;
}

void CLIPrinter::printLine(const std::string& text, int width) const
{
    printPadded(text + "\n", width);
}

void CLIPrinter::printMultiLine(const std::string& text, const std::string& prefix, const std::string& suffix,
                                int width, CLIPrinterTransform transform) const
{
    if (text.empty() || !m_enabled) {
        return;
    }
    const CLIPrinterTransform edit = transform ? transform : defaultHelper;
    const Common::CompoundAttributeValue members(Common::string(text), true);
    for (const Common::string& member : members) {
        std::string copy(member.view());
        edit(copy);
        printPadded(prefix + copy + suffix, width);
    }
}

void CLIPrinter::pageOutput() const
{
    const std::uint32_t length = pageLength();
    if (length == 0) {
        write(m_pSS.str());
        emptyPageBuffer();
        return;
    }
    showPages(length);
}

std::uint32_t CLIPrinter::pageLength() const
{
    if (const char* lines = Platform::host().getenv(PAGE_LENGTH_VARIABLE)) {
        return Common::toNumber<std::uint32_t>(Common::string(lines));
    }
    if (!m_doPage) {
        return 0;
    }
    std::uint32_t rows = 0;
    return terminal().windowRows(rows) ? rows : NO_PAGE_LIMIT;
}

// Every output path ends here: device texts and arguments never reach the terminal raw.
void CLIPrinter::write(const std::string& text) const
{
    if (m_stream) {
        *m_stream << LineEditor::escapeForTerminal(text);
    }
}

void CLIPrinter::flush() const
{
    if (m_stream) {
        m_stream->flush();
    }
}

void CLIPrinter::showPages(std::uint32_t pageLength) const
{
    const std::vector<std::string> lines = splitLines(m_pSS.str());
    const std::size_t linesPerPage = std::max<std::uint32_t>(pageLength - 1, 1);
    std::size_t pageStart = 0;
    for (;;) {
        const std::size_t pageEnd = std::min(lines.size(), pageStart + linesPerPage);
        for (std::size_t i = pageStart; i < pageEnd; ++i) {
            write(lines[i] + "\n");
        }
        if (pageEnd - pageStart < linesPerPage) {
            break;
        }
        const char step = askForNextStep();
        if (step == QUIT) {
            emptyPageBuffer();
            return;
        }
        if (step == PREVIOUS_PAGE) {
            pageStart = pageStart >= linesPerPage ? pageStart - linesPerPage : 0;
        } else if (pageEnd < lines.size()) {
            pageStart = pageEnd;
        } else {
            break;
        }
    }
    emptyPageBuffer();
}

char CLIPrinter::askForNextStep() const
{
    write(PAGER_PROMPT);
    flush();
    for (;;) {
        const std::string reply = terminal().readReply();
        const char answer = reply.empty() ? NEXT_PAGE : reply.front();
        if (answer == NEXT_PAGE || answer == PREVIOUS_PAGE || answer == QUIT) {
            return answer;
        }
    }
}
