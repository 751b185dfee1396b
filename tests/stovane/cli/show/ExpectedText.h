#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The expected output of a case, from the test data folder of the show tests; a missing
// file reads as a text that no output equals.
namespace ShowTest {

inline std::string expectedText(const std::string& name)
{
    std::ifstream file(std::string(SHOW_TEST_DATA) + "/" + name);
    if (!file) {
        return "<missing expected file " + name + ">";
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace ShowTest
