#include "cli/options/StorageUTILS.h"

namespace {

constexpr char SEPARATOR = ':';
constexpr char RANGE_MARK = '*';

} // namespace

// Empty components before the first non-empty one add nothing, later ones keep their
// separators. A text made only of range marks keeps one, so a message still names something.
std::string StorageUTILS::joinDriveSpecifier(const std::vector<std::string>& components)
{
    std::string text;
    for (const std::string& component : components) {
        if (!text.empty()) {
            text += SEPARATOR;
        }
        text += component;
    }
    const std::size_t last = text.find_last_not_of(RANGE_MARK);
    if (last == std::string::npos) {
        return text.empty() ? text : std::string(1, RANGE_MARK);
    }
    text.erase(last + 1);
    return text;
}
