#include "simulator/machine/CheckedJsonParse.h"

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
        // No key or string is longer than its text: the buffer never moves, so the keys seen can
        // be kept as views while the text is read.
        m_document.m_bytes.reserve(textBytes);
    }

    bool null() override { return place({}); }
    bool boolean(bool value) override { return place({value ? 1U : 0U, 0, {}, JsonKind::boolean}); }
    bool number_integer(number_integer_t value) override { return place(numberNode(value, JsonKind::integer)); }
    bool number_unsigned(number_unsigned_t value) override { return place({value, 0, {}, JsonKind::whole}); }
    bool number_float(number_float_t value, const string_t&) override
    {
        return place(numberNode(value, JsonKind::fraction));
    }
    bool string(string_t& value) override
    {
        const JsonPiece piece = keep(value);
        return place({piece.offset, piece.length, {}, JsonKind::text});
    }
    // A JSON text holds no binary values.
    bool binary(binary_t&) override { return place({}); }
    bool start_object(std::size_t) override { return open(JsonKind::object); }
    bool start_array(std::size_t) override { return open(JsonKind::list); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        Frame& frame = m_frames.back();
        frame.key = keep(name);
        if (seenBefore(frame) && m_result.duplicate.empty())
            m_result.duplicate = path();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_result.error = error.what();
        return false;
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
        // The keys of a large object.
        std::unique_ptr<std::unordered_set<std::string_view>> keys;
    };

    template <class Number>
    static JsonNode numberNode(Number value, JsonKind kind)
    {
        JsonNode node;
        static_assert(sizeof value == sizeof node.bits);
        std::memcpy(&node.bits, &value, sizeof value);
        node.kind = kind;
        return node;
    }

    JsonPiece keep(const std::string& text)
    {
        const JsonPiece piece{static_cast<std::uint32_t>(m_document.m_bytes.size()), static_cast<std::uint32_t>(text.size())};
        m_document.m_bytes += text;
        return piece;
    }

    std::string_view keyOf(const JsonNode& node) const { return m_document.textOf(node.key); }

    // Whether the key just read stands already in the object being read (its values so far).
    bool seenBefore(Frame& frame)
    {
        const std::string_view name = m_document.textOf(frame.key);
        if (frame.keys)
            return !frame.keys->insert(name).second;
        const std::size_t members = m_waiting.size() - frame.first;
        for (std::size_t n = frame.first; n < m_waiting.size(); ++n) {
            if (keyOf(m_waiting[n]) == name)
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
        if (m_frames.back().kind == JsonKind::object)
            node.key = m_frames.back().key;
        m_waiting.push_back(node);
        return true;
    }

    bool open(JsonKind kind)
    {
        m_frames.push_back({kind, m_waiting.size(), {}, nullptr});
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
};

CheckedJson parseCheckedJson(std::string_view text)
{
    CheckedJson result;
    JsonDocumentBuilder builder(result, text.size());
    nlohmann::json::sax_parse(text, &builder);
    return result;
}

} // namespace Simulator
