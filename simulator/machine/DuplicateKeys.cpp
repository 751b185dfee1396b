/*
 * Follows the parser with a stack that has one level for each open object or list, so that the
 * place of a repeated key is known when it turns up. Keys are compared within their own level
 * only, and just the first repeat is recorded.
 */
#include "simulator/machine/DuplicateKeys.h"

namespace Simulator {

using Event = nlohmann::json::parse_event_t;

bool DuplicateKeys::operator()(int, Event event, nlohmann::json& parsed)
{
    switch (event) {
    case Event::object_start:
        m_levels.push_back({true, {}, nullptr, 0});
        break;
    case Event::array_start:
        m_levels.push_back({false, {}, nullptr, 0});
        break;
    case Event::key:
        if (!m_levels.empty()) {
            Level& level = m_levels.back();
            // The set never moves its elements, so the pointer to the key outlasts later
            // insertions. It has to be set before path() runs, which ends with this key.
            const auto [key, added] = level.keys.insert(parsed.get_ref<const std::string&>());
            level.key = &*key;
            if (!added && !found())
                m_first = path();
        }
        break;
    case Event::object_end:
    case Event::array_end:
        if (!m_levels.empty())
            m_levels.pop_back();
        // Called after the pop, so that a closed object or list counts as one element of the list
        // around it.
        valueEnded();
        break;
    case Event::value:
        valueEnded();
        break;
    }
    return true;
}

// A value of a list moves the list on to its next element.
void DuplicateKeys::valueEnded()
{
    // In an object the next key gives the position, so only lists count.
    if (!m_levels.empty() && !m_levels.back().object)
        ++m_levels.back().index;
}

// Joins one step for each level: key "controllers", index 0 and key "model" give
// "$.controllers[0].model".
std::string DuplicateKeys::path() const
{
    std::string result = "$";
    for (const Level& level : m_levels)
        result += level.object ? "." + (level.key != nullptr ? *level.key : std::string()) : "[" + std::to_string(level.index) + "]";
    return result;
}

} // namespace Simulator
