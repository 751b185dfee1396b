#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "mpconfig/ProgramState.h"

namespace KelvatTest {

// Every test starts from the program's start values.
class FreshState : public ::testing::Test {
protected:
    void SetUp() override { Kelvat::resetProgramState(); }
    void TearDown() override { Kelvat::resetProgramState(); }
};

// What was written into a stream that the test made.
inline std::string contentsOf(std::FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    return text;
}

} // namespace KelvatTest
