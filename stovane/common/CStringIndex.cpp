#include "common/CStringIndex.h"

#include <algorithm>
#include <cstring>

namespace Common {

std::size_t indexOfString(const char* const* first, const char* const* end, const char* text)
{
    const auto match = std::find_if(first, end, [text](const char* entry) { return std::strcmp(entry, text) == 0; });
    return static_cast<std::size_t>(match - first);
}

} // namespace Common
