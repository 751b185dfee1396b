#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Simulator {

// Watches the JSON parser's events for a key given twice in one object, which the parser
// itself accepts silently (the last value wins), and keeps the JSON path of the first.
class DuplicateKeys {
public:
    // The parser's callback: sees every event and keeps every value.
    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed);

    bool found() const { return !m_first.empty(); }
    // The path of the first key given twice, such as "$.controllers[0].model".
    const std::string& first() const { return m_first; }

private:
    struct Level {
        bool object = false;
        std::set<std::string> keys;
        const std::string* key = nullptr; // the last key, held in `keys`
        std::size_t index = 0;
    };

    std::string path() const;
    void valueEnded();

    std::vector<Level> m_levels;
    std::string m_first;
};

} // namespace Simulator
