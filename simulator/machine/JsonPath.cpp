/*
 * Builds the path's text by recursing up to the root first, so "$" comes out before the names and
 * indexes added on the way back down.
 */
#include "simulator/machine/JsonPath.h"

namespace Simulator {

std::string JsonPath::text() const
{
    std::string result;
    appendTo(result);
    return result;
}

void JsonPath::appendTo(std::string& result) const
{
    if (m_parent == nullptr) {
        result += '$';
        return;
    }
    m_parent->appendTo(result);
    if (!m_isIndex) {
        result += '.';
        result += m_name;
        return;
    }
    result += '[';
    result += std::to_string(m_index);
    result += ']';
}

} // namespace Simulator
