#include "operations/drive_info/ProgressFigures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using Operations::percentComplete;

// The share done, around its bounds: nothing done while the blocks left equal the block
// count, no figure once more are left than there are, or without blocks.
TEST(ProgressFigures, PercentCompleteAtAndAroundItsBounds)
{
    struct Case {
        std::uint64_t blocks;
        std::uint64_t left;
        std::optional<double> percent;
    };
    const Case cases[] = {
        {1000, 1000, 0.0}, {1000, 999, 0.1},        {1000, 1001, std::nullopt}, {1000, 0, 100.0},
        {1000, 250, 75.0}, {0, 0, std::nullopt},    {1, 1, 0.0},                {UINT64_MAX, UINT64_MAX, 0.0},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(percentComplete(item.blocks, item.left), item.percent) << item.blocks << " " << item.left;
    }
    EXPECT_EQ(std::string(Operations::percentText(*percentComplete(1000, 1000)).c_str()), "0.000000");
}

} // namespace
