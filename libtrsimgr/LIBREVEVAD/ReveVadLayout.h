#pragma once

#include <cstddef>

// The interface records were laid out for processes with 4-byte pointers. Here a pointer
// field keeps its place in the field order and takes the native width, so every field
// behind a pointer moves by the extra width of each pointer in front of it.
namespace ReveVad {

inline constexpr std::size_t pointerGrowth = sizeof(void*) - 4;

// Native offset (or size) of a field laid out at `offset32` with 4-byte pointers and
// preceded by `pointersBefore` pointer fields.
constexpr std::size_t nativeOffset(std::size_t offset32, std::size_t pointersBefore)
{
    return offset32 + pointersBefore * pointerGrowth;
}

} // namespace ReveVad
