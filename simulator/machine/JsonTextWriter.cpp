#include "simulator/machine/JsonTextWriter.h"

#include <charconv>
#include <stdexcept>

namespace Simulator {

namespace {

constexpr std::size_t INDENT = 2;
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char FIRST_NON_ASCII = 0x80;

// Whether the byte stands for itself in a string: printable ASCII other than the quote and
// the backslash.
bool plain(unsigned char byte) { return byte >= FIRST_PRINTABLE && byte < FIRST_NON_ASCII && byte != '"' && byte != '\\'; }

bool continuation(unsigned char byte, unsigned char lowest = 0x80, unsigned char highest = 0xBF)
{
    return byte >= lowest && byte <= highest;
}

// The length of the UTF-8 sequence that starts at `at`, 0 when it is not a well-formed one
// (overlong forms, surrogates and code points above U+10FFFF are not).
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char lowest = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char highest = lead == 0xED ? 0x9F : 0xBF;
        return continuation(byte(1), lowest, highest) && continuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char lowest = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char highest = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(1), lowest, highest) && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

// The escape of a quote, a backslash or a control character.
void appendEscape(std::string& out, unsigned char byte)
{
    static constexpr char HEX[] = "0123456789abcdef";
    switch (byte) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    const char escape[] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
    out.append(escape, sizeof escape);
}

} // namespace

void JsonTextWriter::openObject()
{
    beginValue();
    m_text += '{';
    m_filled.push_back(false);
}

void JsonTextWriter::openList()
{
    beginValue();
    m_text += '[';
    m_filled.push_back(false);
}

void JsonTextWriter::closeObject() { close('}'); }

void JsonTextWriter::closeList() { close(']'); }

void JsonTextWriter::openObject(std::string_view name)
{
    key(name);
    openObject();
}

void JsonTextWriter::openList(std::string_view name)
{
    key(name);
    openList();
}

void JsonTextWriter::key(std::string_view name)
{
    beginEntry();
    quoted(name);
    m_text += ": ";
    m_afterKey = true;
}

void JsonTextWriter::value(std::string_view text)
{
    beginValue();
    quoted(text);
}

void JsonTextWriter::value(bool flag)
{
    beginValue();
    m_text += flag ? "true" : "false";
}

void JsonTextWriter::value(const std::vector<std::string>& texts)
{
    openList();
    for (const std::string& text : texts)
        value(text);
    closeList();
}

void JsonTextWriter::value(const std::vector<unsigned>& numbers)
{
    openList();
    for (unsigned number : numbers)
        value(number);
    closeList();
}

std::string JsonTextWriter::take()
{
    std::string text = std::move(m_text);
    m_text.clear();
    m_filled.clear();
    m_afterKey = false;
    return text;
}

void JsonTextWriter::beginValue()
{
    if (m_afterKey)
        m_afterKey = false;
    else if (!m_filled.empty())
        beginEntry();
}

// The line of the open container's next entry.
void JsonTextWriter::beginEntry()
{
    if (m_filled.back())
        m_text += ",\n";
    else
        m_text += '\n';
    m_filled.back() = true;
    m_text.append(m_filled.size() * INDENT, ' ');
}

void JsonTextWriter::close(char closer)
{
    const bool filled = m_filled.back();
    m_filled.pop_back();
    if (filled) {
        m_text += '\n';
        m_text.append(m_filled.size() * INDENT, ' ');
    }
    m_text += closer;
}

void JsonTextWriter::unsignedNumber(unsigned long long number)
{
    beginValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_text.append(digits, end);
}

void JsonTextWriter::quoted(std::string_view text)
{
    m_text += '"';
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (plain(byte)) {
            ++at;
            continue;
        }
        if (byte >= FIRST_NON_ASCII) {
            const std::size_t length = sequenceLength(text, at);
            if (length == 0)
                throw std::invalid_argument("the machine file cannot hold text that is not UTF-8");
            at += length;
            continue;
        }
        m_text.append(text.data() + run, at - run);
        appendEscape(m_text, byte);
        run = ++at;
    }
    m_text.append(text.data() + run, text.size() - run);
    m_text += '"';
}

} // namespace Simulator
