#include "simulator/machine/CheckedJsonParse.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace Simulator {

// Builds a document from the parser's events. The values of each open object or list wait in
// a list of their own until it closes; they then move side by side into the document, ahead
// of the container that holds them.
class JsonDocumentBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonDocumentBuilder(CheckedJson& result, std::size_t textBytes) : m_result(result), m_document(result.document)
    {
        // No key or string is longer than its text: a buffer as long as the text holds them all
        // and never moves, so the keys seen can be kept as views while the text is read.
        m_document.m_bytes.resize(textBytes);
    }

    bool null() override { return place({}); }
    bool boolean(bool value) override { return place(leaf(value ? 1U : 0U, 0, JsonKind::boolean)); }
    bool number_integer(number_integer_t value) override { return place(numberNode(value, JsonKind::integer)); }
    bool number_unsigned(number_unsigned_t value) override { return place(leaf(value, 0, JsonKind::whole)); }
    bool number_float(number_float_t value, const string_t&) override
    {
        return place(numberNode(value, JsonKind::fraction));
    }
    bool string(string_t& value) override { return text(value); }
    // A JSON text holds no binary values.
    bool binary(binary_t&) override { return place({}); }
    bool start_object(std::size_t) override { return open(JsonKind::object); }
    bool start_array(std::size_t) override { return open(JsonKind::list); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override { return keyNamed(name); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_result.error = error.what();
        return false;
    }

    // The events of a string and a key, for whichever parser feeds the builder.
    bool text(std::string_view value)
    {
        const JsonPiece piece = keep(value);
        return place(leaf(piece.offset, piece.length, JsonKind::text));
    }

    bool keyNamed(std::string_view name)
    {
        Frame& frame = m_frames.back();
        frame.key = keep(name);
        frame.keySign = jsonKeySign(name);
        if (seenBefore(frame) && m_result.duplicate.empty())
            m_result.duplicate = path();
        return true;
    }

private:
    // Past this many members an object's keys are looked up in a set rather than one by one.
    static constexpr std::size_t FEW_MEMBERS = 16;

    struct Frame {
        JsonKind kind;
        // Where the container's values start in m_waiting.
        std::size_t first;
        // The key whose value comes next, in an object.
        JsonPiece key;
        std::uint16_t keySign;
        // One bit for the sign of each key read, in a small object; the keys of a large one.
        std::uint64_t signs;
        std::unique_ptr<std::unordered_set<std::string_view>> keys;
    };

    static JsonNode leaf(std::uint64_t bits, std::uint32_t count, JsonKind kind)
    {
        JsonNode node;
        node.bits = bits;
        node.count = count;
        node.kind = kind;
        return node;
    }

    template <class Number>
    static JsonNode numberNode(Number value, JsonKind kind)
    {
        std::uint64_t bits = 0;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&bits, &value, sizeof value);
        return leaf(bits, 0, kind);
    }

    JsonPiece keep(std::string_view text)
    {
        const JsonPiece piece{static_cast<std::uint32_t>(m_kept), static_cast<std::uint32_t>(text.size())};
        text.copy(m_document.m_bytes.data() + m_kept, text.size());
        m_kept += text.size();
        return piece;
    }

    std::string_view keyOf(const JsonNode& node) const { return m_document.textOf(node.key); }

    // Whether the key just read stands already in the object being read (its values so far).
    bool seenBefore(Frame& frame)
    {
        const std::string_view name = m_document.textOf(frame.key);
        if (frame.keys)
            return !frame.keys->insert(name).second;
        // A key whose sign no key before it had is new.
        const std::uint64_t signBit = std::uint64_t{1} << (frame.keySign % 64);
        const bool signSeen = (frame.signs & signBit) != 0;
        frame.signs |= signBit;
        if (!signSeen && m_waiting.size() - frame.first < FEW_MEMBERS)
            return false;
        const std::size_t members = m_waiting.size() - frame.first;
        for (std::size_t n = frame.first; n < m_waiting.size(); ++n) {
            if (m_waiting[n].keySign == frame.keySign && keyOf(m_waiting[n]) == name)
                return true;
        }
        if (members < FEW_MEMBERS)
            return false;
        frame.keys = std::make_unique<std::unordered_set<std::string_view>>();
        for (std::size_t n = frame.first; n < m_waiting.size(); ++n)
            frame.keys->insert(keyOf(m_waiting[n]));
        frame.keys->insert(name);
        return false;
    }

    // A value where the parser is: the document's root, the next element of a list or the
    // member of the key just read.
    bool place(JsonNode node)
    {
        if (m_frames.empty()) {
            m_document.m_nodes.push_back(node);
            return true;
        }
        if (m_frames.back().kind == JsonKind::object) {
            node.key = m_frames.back().key;
            node.keySign = m_frames.back().keySign;
        }
        m_waiting.push_back(node);
        return true;
    }

    bool open(JsonKind kind)
    {
        m_frames.push_back({kind, m_waiting.size(), {}, 0, 0, nullptr});
        return true;
    }

    bool close()
    {
        const Frame& frame = m_frames.back();
        JsonNode container;
        container.kind = frame.kind;
        container.bits = m_document.m_nodes.size();
        container.count = static_cast<std::uint32_t>(m_waiting.size() - frame.first);
        m_document.m_nodes.insert(m_document.m_nodes.end(), m_waiting.begin() + static_cast<std::ptrdiff_t>(frame.first),
                                  m_waiting.end());
        m_waiting.resize(frame.first);
        m_frames.pop_back();
        return place(container);
    }

    // "$", then ".key" for each object and "[index]" for each list on the way to the key
    // being read.
    std::string path() const
    {
        std::string result = "$";
        for (std::size_t depth = 0; depth < m_frames.size(); ++depth) {
            const Frame& frame = m_frames[depth];
            if (frame.kind == JsonKind::object) {
                result += '.';
                result += m_document.textOf(frame.key);
            } else {
                result += "[" + std::to_string(m_frames[depth + 1].first - frame.first) + "]";
            }
        }
        return result;
    }

    CheckedJson& m_result;
    JsonDocument& m_document;
    std::vector<Frame> m_frames;
    std::vector<JsonNode> m_waiting;
    // The bytes of the buffer taken.
    std::size_t m_kept = 0;
};

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the plain JSON a machine file is written in, feeding the builder, and gives up on
// anything else: a fraction, an exponent, a sign, a leading zero, a number of more than 19
// digits, a \u escape, a byte outside printable ASCII, whatever is not JSON. What it reads
// the JSON parser reads alike, to the same events; what it gives up on the JSON parser reads
// from the start, accepting, refusing and telling why as it does for every text.
class PlainJsonScanner {
public:
    PlainJsonScanner(std::string_view text, JsonDocumentBuilder& builder) : m_text(text), m_builder(builder) {}

    bool read()
    {
        if (!value())
            return false;
        while (!m_open.empty()) {
            if (!next())
                return false;
        }
        skipBlanks();
        return m_at == m_text.size();
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_at]))
            ++m_at;
    }

    bool take(char c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // In the innermost open container: its next member or element, or its end. A nested
    // container is only opened here, so however deep the text nests, nothing recurses.
    bool next()
    {
        Open& open = m_open.back();
        const bool object = open.kind == JsonKind::object;
        const bool first = open.first;
        open.first = false;
        if (take(object ? '}' : ']')) {
            m_open.pop_back();
            return object ? m_builder.end_object() : m_builder.end_array();
        }
        if (!first && !take(','))
            return false;
        return object ? member() : value();
    }

    bool member()
    {
        std::string_view name;
        return take('"') && quoted(name) && m_builder.keyNamed(name) && take(':') && value();
    }

    // One value; a container is only opened, its contents read by next().
    bool value()
    {
        skipBlanks();
        const char c = peek();
        if (c == '{' || c == '[') {
            ++m_at;
            const bool object = c == '{';
            m_open.push_back({object ? JsonKind::object : JsonKind::list, true});
            return object ? m_builder.start_object(0) : m_builder.start_array(0);
        }
        if (c == '"') {
            ++m_at;
            std::string_view read;
            return quoted(read) && m_builder.text(read);
        }
        if (isDigit(c))
            return number();
        return literal("true", [&] { return m_builder.boolean(true); }) ||
               literal("false", [&] { return m_builder.boolean(false); }) || literal("null", [&] { return m_builder.null(); });
    }

    template <class Event>
    bool literal(std::string_view word, Event event)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return event();
    }

    bool number()
    {
        static constexpr std::size_t MOST_DIGITS = 19;
        const std::size_t start = m_at;
        std::uint64_t value = 0;
        while (!atEnd() && isDigit(m_text[m_at]))
            value = value * 10 + static_cast<std::uint64_t>(m_text[m_at++] - '0');
        const std::size_t digits = m_at - start;
        const char after = peek();
        if (digits > MOST_DIGITS || (digits > 1 && m_text[start] == '0') || after == '.' || after == 'e' || after == 'E')
            return false;
        return m_builder.number_unsigned(value);
    }

    // A string after its opening quote: a view of the text itself, or of its escapes decoded.
    bool quoted(std::string_view& read)
    {
        const std::size_t start = m_at;
        while (!atEnd() && plain(m_text[m_at]))
            ++m_at;
        if (peek() == '"') {
            read = m_text.substr(start, m_at++ - start);
            return true;
        }
        m_decoded.assign(m_text.substr(start, m_at - start));
        while (!atEnd()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                read = m_decoded;
                return true;
            }
            if (c == '\\') {
                const char escaped = unescaped(peek());
                if (escaped == '\0')
                    return false;
                m_decoded += escaped;
                ++m_at;
            } else if (plain(c)) {
                m_decoded += c;
            } else {
                return false;
            }
        }
        return false;
    }

    static bool plain(char c) { return PLAIN[static_cast<unsigned char>(c)]; }

    // The bytes a string holds as they are: printable ASCII but the quote and the backslash.
    static constexpr std::array<bool, 256> PLAIN = [] {
        std::array<bool, 256> plain{};
        for (int c = ' '; c <= '~'; ++c)
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // The character of a one-letter escape; '\0' for any other.
    static char unescaped(char letter)
    {
        switch (letter) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return '\0';
        }
    }

    struct Open {
        JsonKind kind;
        // Whether nothing of it has been read yet.
        bool first;
    };

    std::string_view m_text;
    std::size_t m_at = 0;
    JsonDocumentBuilder& m_builder;
    std::vector<Open> m_open;
    std::string m_decoded;
};

} // namespace

CheckedJson parseCheckedJson(std::string_view text)
{
    {
        CheckedJson plain;
        JsonDocumentBuilder builder(plain, text.size());
        if (PlainJsonScanner(text, builder).read())
            return plain;
    }
    CheckedJson result;
    JsonDocumentBuilder builder(result, text.size());
    nlohmann::json::sax_parse(text, &builder);
    return result;
}

} // namespace Simulator
