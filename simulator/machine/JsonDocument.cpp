#include "simulator/machine/JsonDocument.h"

namespace Simulator {

std::size_t JsonValue::find(std::string_view name, std::uint16_t sign, std::size_t from) const
{
    const std::size_t count = size();
    const JsonNode* members = m_document->m_nodes.data() + m_node->bits;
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

JsonValue JsonDocument::root() const
{
    static const JsonNode nothing;
    return m_nodes.empty() ? JsonValue(*this, nothing) : JsonValue(*this, m_nodes.back());
}

} // namespace Simulator
