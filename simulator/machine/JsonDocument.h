#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Simulator {

enum class JsonKind : std::uint8_t { null, boolean, integer, whole, fraction, text, list, object };

// A piece of a document's text buffer: a key or a string.
struct JsonPiece {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// A quick sign of a key, from its length and three of its bytes: keys with different signs
// differ, so most lookups of a key an object lacks compare no text.
constexpr std::uint16_t jsonKeySign(std::string_view key)
{
    if (key.empty())
        return 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(key[at])); };
    return static_cast<std::uint16_t>(key.size() << 10 ^ byte(0) << 5 ^ byte(key.size() / 2) << 2 ^ byte(key.size() - 1));
}

// One value as a document keeps it: a number or flag in `bits`, a string's piece of the
// buffer, or a container's first child in the value list (its children stand side by side)
// and its number of children; `key` and `keySign` are those of an object's member.
struct JsonNode {
    std::uint64_t bits = 0;
    std::uint32_t count = 0;
    JsonPiece key;
    std::uint16_t keySign = 0;
    JsonKind kind = JsonKind::null;
};

class JsonDocument;

// One value of a parsed document: a handle into it, cheap to copy, valid while the document
// lives. An object's members stand in the order the text gives them.
class JsonValue {
public:
    bool isObject() const;
    bool isList() const;
    bool isText() const;
    bool isBoolean() const;
    // A number written without sign, fraction or exponent.
    bool isWholeNumber() const;

    std::string_view text() const;
    bool boolean() const;
    std::uint64_t wholeNumber() const;

    // The elements of a list, the members of an object.
    std::size_t size() const;
    // The element of a list, or the value of an object's member, at a position.
    JsonValue at(std::size_t position) const;
    // The key of an object's member at a position.
    std::string_view key(std::size_t position) const;
    // The position of the member with that key, looked for from `from` on and then from the
    // start; size() when there is none.
    std::size_t find(std::string_view name, std::size_t from = 0) const { return find(name, jsonKeySign(name), from); }
    // The same with the key's sign given.
    std::size_t find(std::string_view name, std::uint16_t sign, std::size_t from) const;
    // The sign of the key of an object's member at a position (jsonKeySign).
    std::uint16_t keySign(std::size_t position) const;

private:
    friend class JsonDocument;
    JsonValue(const JsonDocument& document, const JsonNode& node) : m_document(&document), m_node(&node) {}

    const JsonDocument* m_document;
    const JsonNode* m_node;
};

// A JSON document held compactly: every value in one list, each container's children side by
// side, the texts of keys and strings in one buffer.
class JsonDocument {
public:
    // The value the document holds; a document nothing was parsed into holds null.
    JsonValue root() const;

private:
    friend class JsonValue;
    friend class JsonDocumentBuilder;

    std::string_view textOf(JsonPiece piece) const { return {m_bytes.data() + piece.offset, piece.length}; }

    // Children before their container; the root last.
    std::vector<JsonNode> m_nodes;
    std::string m_bytes;
};

// Read for every field of a machine file, so defined here to be inlined.
inline bool JsonValue::isObject() const { return m_node->kind == JsonKind::object; }
inline bool JsonValue::isList() const { return m_node->kind == JsonKind::list; }
inline bool JsonValue::isText() const { return m_node->kind == JsonKind::text; }
inline bool JsonValue::isBoolean() const { return m_node->kind == JsonKind::boolean; }
inline bool JsonValue::isWholeNumber() const { return m_node->kind == JsonKind::whole; }

inline std::string_view JsonValue::text() const
{
    return m_document->textOf({static_cast<std::uint32_t>(m_node->bits), m_node->count});
}

inline bool JsonValue::boolean() const { return m_node->bits != 0; }
inline std::uint64_t JsonValue::wholeNumber() const { return m_node->bits; }
inline std::size_t JsonValue::size() const { return isObject() || isList() ? m_node->count : 0; }

inline JsonValue JsonValue::at(std::size_t position) const
{
    return {*m_document, m_document->m_nodes[m_node->bits + position]};
}

inline std::string_view JsonValue::key(std::size_t position) const
{
    return m_document->textOf(m_document->m_nodes[m_node->bits + position].key);
}

inline std::uint16_t JsonValue::keySign(std::size_t position) const { return m_document->m_nodes[m_node->bits + position].keySign; }

} // namespace Simulator
