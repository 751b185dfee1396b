#include "cli/output/TextWrap.h"

#include "cli/output/HypervisorEdition.h"

namespace {

constexpr char BLANK = ' ';
constexpr char NEWLINE = '\n';

// The line being filled and the lines finished so far.
class LineBuilder {
public:
    LineBuilder(const std::string& prefix, unsigned width)
        : m_line(prefix), m_indent(prefix.size(), BLANK), m_width(width)
    {
    }

    bool full() const { return m_line.size() >= m_width; }
    bool empty() const { return m_line.empty(); }
    void append(char c) { m_line += c; }
    void append(const std::string& text) { m_line += text; }

    // Finishes the current line; the next one starts with the indent.
    void breakLine()
    {
        m_result += m_line;
        m_result += NEWLINE;
        m_line = m_indent;
    }

    // Takes the last `count` characters off the current line.
    void dropTail(std::size_t count) { m_line.erase(m_line.size() - count); }
    bool endsWithBlank() const { return !m_line.empty() && m_line.back() == BLANK; }

    std::string finish() { return m_result + m_line; }

private:
    std::string m_line;
    std::string m_result;
    const std::string m_indent;
    const std::size_t m_width;
};

std::size_t wordStart(const std::string& text, std::size_t position)
{
    if (text[position] == BLANK) {
        return position + 1;
    }
    const std::size_t blank = text.rfind(BLANK, position);
    return blank == std::string::npos ? 0 : blank + 1;
}

// Moves the word that straddles the end of the full line to the next line. `start` is where
// the word begins in the text, `position` the first of its characters not yet laid out.
// Returns the position after the word.
std::size_t moveWordToNextLine(LineBuilder& lines, const std::string& text, const std::string& word,
                               std::size_t start, std::size_t position)
{
    // Only the characters after an embedded newline of the word are still on the line.
    const std::size_t newline = position == 0 ? std::string::npos : text.rfind(NEWLINE, position - 1);
    const std::size_t onLine = (newline != std::string::npos && newline >= start) ? newline + 1 : start;
    lines.dropTail(position - onLine);
    if (onLine == start && start > 0 && text[start - 1] == BLANK && lines.endsWithBlank()) {
        lines.dropTail(1);
    }
    lines.breakLine();
    lines.append(word);
    return start + word.size();
}

// Lays out the non-blank character at i when the line is full (blanks on a full line are
// dropped). Returns the position of the last character handled.
std::size_t layOutOnFullLine(LineBuilder& lines, const std::string& text, const std::string& prefix,
                             unsigned width, std::size_t i)
{
    if (i > 0 && text[i - 1] == BLANK) {
        lines.breakLine();
        lines.append(text[i]);
        return i;
    }
    const std::string word = wordAtPosition(text, i);
    if (prefix.size() + word.size() > width) {
        // Longer than a line: the word is broken here.
        lines.breakLine();
        lines.append(text[i]);
        return i;
    }
    const std::size_t after = moveWordToNextLine(lines, text, word, wordStart(text, i), i);
    if (after < text.size() && !lines.full()) {
        lines.append(text[after]);
    }
    return after;
}

// The text laid out after the prefix; words run between blanks.
std::string layOut(const std::string& source, const std::string& prefix, unsigned width)
{
    LineBuilder lines(prefix, width);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == NEWLINE) {
            lines.breakLine();
        } else if (c == BLANK && lines.empty()) {
            // Without a prefix a line never starts with a blank.
            continue;
        } else if (!lines.full()) {
            lines.append(c);
        } else if (c != BLANK) {
            i = layOutOnFullLine(lines, source, prefix, width, i);
        }
    }
    return lines.finish();
}

// The hypervisor edition ends every text it lays out with a blank.
std::string editionText(const std::string& text) { return Output::isHypervisorEdition() ? text + BLANK : text; }

} // namespace

std::string wrapText(const std::string& text, const std::string& prefix, unsigned width)
{
    return layOut(editionText(text), prefix, width);
}

std::string Output::wrapTextByLine(const std::string& text, const std::string& prefix, unsigned width)
{
    const std::string source = editionText(text);
    const std::string indent(prefix.size(), BLANK);
    std::string result;
    std::size_t start = 0;
    for (std::size_t end = source.find(NEWLINE); end != std::string::npos; end = source.find(NEWLINE, start)) {
        result += layOut(source.substr(start, end - start), start == 0 ? prefix : indent, width) + NEWLINE;
        start = end + 1;
    }
    return result + layOut(source.substr(start), start == 0 ? prefix : indent, width);
}

std::string wordAtPosition(const std::string& text, std::size_t position)
{
    if (position >= text.size()) {
        return {};
    }
    const std::size_t start = wordStart(text, position);
    if (start >= text.size() || text[start] == BLANK) {
        return {};
    }
    const std::size_t end = text.find(BLANK, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
