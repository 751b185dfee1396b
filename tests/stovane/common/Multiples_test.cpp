#include "common/Multiples.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(MultiplesTest, RoundsToTheNearestMultipleOfFive)
{
    const std::uint8_t cases[][2] = {{0, 0}, {7, 5}, {8, 10}, {11, 10}, {12, 10}, {13, 15}, {14, 15}, {250, 250},
                                     {253, 255}, {254, 255}, {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(Common::roundToMultipleOfFive(c[0]), c[1]) << int(c[0]);
    }
}

TEST(MultiplesTest, LeastCommonMultipleCountsZeroAsOne)
{
    const std::uint32_t cases[][3] = {{4, 6, 12}, {0, 5, 5}, {5, 0, 5}, {0, 0, 1}, {7, 7, 7},
                                      {65536, 65535, 4294901760u}};
    for (const auto& c : cases) {
        EXPECT_EQ(Common::leastCommonMultiple(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    }
}

} // namespace
