#include "diagnostics/controller/LocalNvramBoards.h"

#include <algorithm>
#include <iterator>

namespace Diagnostics {

namespace {

// The board ids of the controller models of each generation (subsystem vendor in the high
// half), as identify shows them with their halves exchanged.
constexpr std::uint32_t QUORVEL_BOARDS[] = {0x0E114070};
constexpr std::uint32_t ZEMT_BOARDS[] = {0x0E114080, 0x0E114082, 0x0E114083};
constexpr std::uint32_t DRAXEN_BOARDS[] = {
    0x0E11409A, 0x0E11409B, 0x0E11409C, 0x0E11409D, 0x0E11409E, 0x103C3211, 0x103C3212, 0x103C3223,
    0x103C3225, 0x103C3231, 0x103C3234, 0x103C3235, 0x103C3237, 0x103C323D, 0x103C323E,
};
constexpr std::uint32_t PLOVRIN_BOARDS[] = {
    0x103C3241, 0x103C3243, 0x103C3245, 0x103C3247, 0x103C3249, 0x103C324A, 0x103C324B,
    0x103C3350, 0x103C3351, 0x103C3352, 0x103C3353, 0x103C3354, 0x103C3355, 0x103C3356,
};

template <std::size_t N>
bool listed(const std::uint32_t (&boards)[N], std::uint32_t key)
{
    return std::find(std::begin(boards), std::end(boards), key) != std::end(boards);
}

} // namespace

std::uint32_t boardLookupKey(std::uint32_t boardId)
{
    return (boardId << 16) | (boardId >> 16);
}

std::optional<NvramGeneration> nvramGenerationOf(std::uint32_t boardId)
{
    const std::uint32_t key = boardLookupKey(boardId);
    if (listed(QUORVEL_BOARDS, key)) {
        return NvramGeneration::QUORVEL;
    }
    if (listed(ZEMT_BOARDS, key)) {
        return NvramGeneration::ZEMT;
    }
    if (listed(DRAXEN_BOARDS, key)) {
        return NvramGeneration::DRAXEN;
    }
    if (listed(PLOVRIN_BOARDS, key)) {
        return NvramGeneration::PLOVRIN;
    }
    return std::nullopt;
}

} // namespace Diagnostics
