#include "simulator/machine/JsonDocument.h"

namespace Simulator {

bool JsonValue::isObject() const { return m_node->kind == JsonKind::object; }
bool JsonValue::isList() const { return m_node->kind == JsonKind::list; }
bool JsonValue::isText() const { return m_node->kind == JsonKind::text; }
bool JsonValue::isBoolean() const { return m_node->kind == JsonKind::boolean; }
bool JsonValue::isWholeNumber() const { return m_node->kind == JsonKind::whole; }

std::string_view JsonValue::text() const
{
    return m_document->textOf({static_cast<std::uint32_t>(m_node->bits), m_node->count});
}

bool JsonValue::boolean() const { return m_node->bits != 0; }
std::uint64_t JsonValue::wholeNumber() const { return m_node->bits; }

std::size_t JsonValue::size() const { return isObject() || isList() ? m_node->count : 0; }

JsonValue JsonValue::at(std::size_t position) const
{
    return {*m_document, m_document->m_nodes[m_node->bits + position]};
}

std::string_view JsonValue::key(std::size_t position) const
{
    return m_document->textOf(m_document->m_nodes[m_node->bits + position].key);
}

std::size_t JsonValue::find(std::string_view name, std::size_t from) const
{
    const std::size_t count = size();
    const JsonNode* members = m_document->m_nodes.data() + m_node->bits;
    const std::uint16_t sign = jsonKeySign(name);
    const auto named = [&](std::size_t position) {
        return members[position].keySign == sign && m_document->textOf(members[position].key) == name;
    };
    for (std::size_t position = from; position < count; ++position) {
        if (named(position))
            return position;
    }
    for (std::size_t position = 0; position < from && position < count; ++position) {
        if (named(position))
            return position;
    }
    return count;
}

std::uint16_t JsonValue::keySign(std::size_t position) const { return m_document->m_nodes[m_node->bits + position].keySign; }

JsonValue JsonDocument::root() const
{
    static const JsonNode nothing;
    return m_nodes.empty() ? JsonValue(*this, nothing) : JsonValue(*this, m_nodes.back());
}

} // namespace Simulator
