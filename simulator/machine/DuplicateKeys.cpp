#include "simulator/machine/DuplicateKeys.h"

namespace Simulator {

using Event = nlohmann::json::parse_event_t;

bool DuplicateKeys::operator()(int, Event event, nlohmann::json& parsed)
{
    switch (event) {
    case Event::object_start:
        m_levels.push_back({true, {}, {}, 0});
        break;
    case Event::array_start:
        m_levels.push_back({false, {}, {}, 0});
        break;
    case Event::key:
        if (!m_levels.empty()) {
            Level& level = m_levels.back();
            level.key = parsed.get<std::string>();
            if (!level.keys.insert(level.key).second && !found())
                m_first = path();
        }
        break;
    case Event::object_end:
    case Event::array_end:
        if (!m_levels.empty())
            m_levels.pop_back();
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
    if (!m_levels.empty() && !m_levels.back().object)
        ++m_levels.back().index;
}

std::string DuplicateKeys::path() const
{
    std::string result = "$";
    for (const Level& level : m_levels)
        result += level.object ? "." + level.key : "[" + std::to_string(level.index) + "]";
    return result;
}

} // namespace Simulator
