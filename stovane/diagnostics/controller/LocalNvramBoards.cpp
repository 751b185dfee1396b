#include "diagnostics/controller/LocalNvramBoards.h"

#include <algorithm>
#include <iterator>

namespace Operations {

namespace {

// The lookup keys of the controller models of each generation.
constexpr std::uint32_t QUORVEL_BOARDS[] = {0x3C1A0101};
constexpr std::uint32_t ZEMT_BOARDS[] = {0x3C1A0201, 0x3C1A0202, 0x3C1A0203};
constexpr std::uint32_t DRAXEN_BOARDS[] = {
    0x3C1A0301, 0x3C1A0302, 0x3C1A0303, 0x3C1A0304, 0x3C1A0305, 0x3C1A0306, 0x3C1A0307, 0x3C1A0308,
    0x3C1A0309, 0x3C1A030A, 0x3C1A030B, 0x3C1A030C, 0x3C1A030D, 0x3C1A030E, 0x3C1A030F, 0x3C1A0310,
    0x3C1A0311, 0x3C1A0312, 0x3C1A0313, 0x3C1A0314, 0x3C1A0315, 0x3C1A0316,
};
constexpr std::uint32_t PLOVRIN_BOARDS[] = {
    0x3C1A0401, 0x3C1A0402, 0x3C1A0403, 0x3C1A0404, 0x3C1A0405, 0x3C1A0406, 0x3C1A0407,
    0x3C1A0408, 0x3C1A0409, 0x3C1A040A, 0x3C1A040B, 0x3C1A040C, 0x3C1A040D, 0x3C1A040E,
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

} // namespace Operations
