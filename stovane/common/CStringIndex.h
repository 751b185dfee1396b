#pragma once

#include <cstddef>

namespace Common {

// The index of the first entry of the array [first, end) whose text equals the C text, or
// the array's count when no entry does.
std::size_t indexOfString(const char* const* first, const char* const* end, const char* text);

} // namespace Common
