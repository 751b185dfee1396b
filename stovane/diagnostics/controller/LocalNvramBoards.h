#pragma once

#include <cstdint>
#include <optional>

namespace Diagnostics {

// The controller generations whose local NVRAM image the diagnostic data shows.
enum class NvramGeneration : std::uint8_t { QUORVEL, ZEMT, DRAXEN, PLOVRIN };

// The board lookup key of an identify reply's board id: its two 16-bit halves exchanged.
std::uint32_t boardLookupKey(std::uint32_t boardId);

// The generation of the board whose identify reply holds that board id; none for a board of
// no generation (0 among them).
std::optional<NvramGeneration> nvramGenerationOf(std::uint32_t boardId);

} // namespace Diagnostics
