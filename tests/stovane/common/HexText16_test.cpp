#include "common/HexText16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using Common::toHexString16;

TEST(HexTextTest, FourUpperCaseDigitsHighByteFirst)
{
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "0000"}, {255, "00FF"}, {4096, "1000"}, {43981, "ABCD"}, {65535, "FFFF"}, {0x0102, "0102"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(std::string(toHexString16(value).c_str()), text) << value;
    }
}

} // namespace
