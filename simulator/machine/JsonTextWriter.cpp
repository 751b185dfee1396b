#include "simulator/machine/JsonTextWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Simulator {

namespace {

constexpr std::size_t INDENT = 2;
constexpr std::size_t BLOCK = 64 * 1024;
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char FIRST_NON_ASCII = 0x80;

constexpr std::size_t WORD = sizeof(std::uint64_t);
constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
static_assert(TextBlocks::SPARE >= WORD);

// Whether the word has a byte of that value.
constexpr std::uint64_t holds(std::uint64_t word, unsigned char value)
{
    const std::uint64_t matched = word ^ (EVERY_BYTE * value);
    return (matched - EVERY_BYTE) & ~matched & HIGH_BITS;
}

// Whether all eight bytes of the word stand for themselves in a string, tested together: none
// is a control character, the quote, the backslash or outside ASCII.
bool plainWord(std::uint64_t word)
{
    const std::uint64_t control = (word - EVERY_BYTE * FIRST_PRINTABLE) & ~word & HIGH_BITS;
    return ((word & HIGH_BITS) | control | holds(word, '"') | holds(word, '\\')) == 0;
}

// Whether the byte stands for itself in a string: printable ASCII other than the quote and
// the backslash.
constexpr bool standsForItself(unsigned byte) { return byte >= FIRST_PRINTABLE && byte < FIRST_NON_ASCII && byte != '"' && byte != '\\'; }

constexpr auto PLAIN = [] {
    std::array<bool, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte)
        table[byte] = standsForItself(byte);
    return table;
}();

bool plain(char byte) { return PLAIN[static_cast<unsigned char>(byte)]; }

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
void putEscape(TextBlocks& text, unsigned char byte)
{
    static constexpr char HEX[] = "0123456789abcdef";
    char shortForm = 0;
    switch (byte) {
    case '"': shortForm = '"'; break;
    case '\\': shortForm = '\\'; break;
    case '\b': shortForm = 'b'; break;
    case '\f': shortForm = 'f'; break;
    case '\n': shortForm = 'n'; break;
    case '\r': shortForm = 'r'; break;
    case '\t': shortForm = 't'; break;
    default: break;
    }
    if (shortForm != 0) {
        const char escape[] = {'\\', shortForm};
        text.put(escape, sizeof escape);
        return;
    }
    const char escape[] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
    text.put(escape, sizeof escape);
}

// The rest of a string from its first byte that does not stand for itself: escapes, and UTF-8
// sequences checked and kept.
void putRest(TextBlocks& text, std::string_view rest)
{
    std::size_t at = 0;
    while (at < rest.size()) {
        const auto byte = static_cast<unsigned char>(rest[at]);
        if (plain(rest[at])) {
            text.put(rest[at]);
            ++at;
        } else if (byte < FIRST_NON_ASCII) {
            putEscape(text, byte);
            ++at;
        } else {
            const std::size_t length = sequenceLength(rest, at);
            if (length == 0)
                throw std::invalid_argument("JSON text holds only UTF-8");
            text.put(rest.data() + at, length);
            at += length;
        }
    }
}

// The string in quotes, copied eight bytes at a time while all of them stand for themselves,
// then byte by byte.
void putQuoted(TextBlocks& text, std::string_view string)
{
    char* out = text.room(string.size() + 2);
    *out++ = '"';
    const char* in = string.data();
    const char* const end = in + string.size();
    while (end - in >= static_cast<std::ptrdiff_t>(WORD)) {
        std::uint64_t word;
        std::memcpy(&word, in, WORD);
        if (!plainWord(word))
            break;
        std::memcpy(out, &word, WORD);
        in += WORD;
        out += WORD;
    }
    while (in != end && plain(*in))
        *out++ = *in++;
    if (in == end) {
        *out = '"';
        return;
    }
    text.endAt(out);
    putRest(text, std::string_view(in, static_cast<std::size_t>(end - in)));
    text.put('"');
}

// A line break, after a comma when `comma`, and the indentation of that depth, copied a word
// at a time from a line start of many levels.
void putLineStart(TextBlocks& text, bool comma, std::size_t depth)
{
    static constexpr std::size_t MOST_AT_ONCE = 32;
    static constexpr char LINE[] = ",\n                                                                        ";
    static_assert(sizeof LINE >= 2 + MOST_AT_ONCE * INDENT + WORD);
    const char* from = comma ? LINE : LINE + 1;
    const std::size_t levels = std::min(depth, MOST_AT_ONCE);
    const std::size_t count = (comma ? 2 : 1) + levels * INDENT;
    char* out = text.room(count);
    for (std::size_t at = 0; at < count; at += WORD)
        std::memcpy(out + at, from + at, WORD);
    for (std::size_t level = levels; level < depth; ++level)
        text.put(LINE + 2, INDENT);
}

// The line of the open container's next entry.
void putEntryStart(TextBlocks& text, std::vector<unsigned char>& filled)
{
    const bool comma = filled.back() != 0;
    filled.back() = 1;
    putLineStart(text, comma, filled.size());
}

} // namespace

std::string TextBlocks::take()
{
    std::size_t size = static_cast<std::size_t>(m_next - m_block.get());
    for (const Block& block : m_full)
        size += block.size;
    std::string text;
    text.reserve(size);
    for (const Block& block : m_full)
        text.append(block.bytes.get(), block.size);
    if (m_block)
        text.append(m_block.get(), static_cast<std::size_t>(m_next - m_block.get()));
    m_full.clear();
    m_block.reset();
    m_next = m_end = nullptr;
    return text;
}

void TextBlocks::newBlock(std::size_t count)
{
    if (m_block) {
        const auto used = static_cast<std::size_t>(m_next - m_block.get());
        m_full.push_back({std::move(m_block), used});
    }
    const std::size_t size = std::max(BLOCK, count + SPARE);
    m_block.reset(new char[size]);
    m_next = m_block.get();
    m_end = m_next + size;
}

void JsonTextWriter::openObject() { open('{'); }

void JsonTextWriter::openList() { open('['); }

void JsonTextWriter::closeObject() { close('}'); }

void JsonTextWriter::closeList() { close(']'); }

void JsonTextWriter::openObject(std::string_view name)
{
    key(name);
    open('{');
}

void JsonTextWriter::openList(std::string_view name)
{
    key(name);
    open('[');
}

void JsonTextWriter::key(std::string_view name)
{
    putEntryStart(m_text, m_filled);
    putQuoted(m_text, name);
    m_text.put(": ", 2);
    m_afterKey = true;
}

void JsonTextWriter::value(std::string_view text)
{
    beginValue();
    putQuoted(m_text, text);
}

void JsonTextWriter::value(bool flag)
{
    beginValue();
    if (flag)
        m_text.put("true", 4);
    else
        m_text.put("false", 5);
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

std::string JsonTextWriter::take(bool lineBreak)
{
    if (lineBreak)
        m_text.put('\n');
    m_filled.clear();
    m_afterKey = false;
    return m_text.take();
}

void JsonTextWriter::beginValue()
{
    if (m_afterKey)
        m_afterKey = false;
    else if (!m_filled.empty())
        putEntryStart(m_text, m_filled);
}

void JsonTextWriter::open(char opener)
{
    beginValue();
    m_text.put(opener);
    m_filled.push_back(0);
}

void JsonTextWriter::close(char closer)
{
    const bool filled = m_filled.back() != 0;
    m_filled.pop_back();
    if (filled)
        putLineStart(m_text, false, m_filled.size());
    m_text.put(closer);
}

void JsonTextWriter::unsignedNumber(unsigned long long number)
{
    beginValue();
    char* out = m_text.room(std::numeric_limits<unsigned long long>::digits10 + 1);
    m_text.endAt(std::to_chars(out, out + std::numeric_limits<unsigned long long>::digits10 + 1, number).ptr);
}

} // namespace Simulator
