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

// One value as a document keeps it: a number or flag in `bits`, a string's piece of the
// buffer, or a container's first child in the value list (its children stand side by side)
// and its number of children; `key` is the key of an object's member.
struct JsonNode {
    std::uint64_t bits = 0;
    std::uint32_t count = 0;
    JsonPiece key;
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
    std::size_t find(std::string_view name, std::size_t from = 0) const;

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

} // namespace Simulator
