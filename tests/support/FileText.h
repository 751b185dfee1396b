#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport {

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace TestSupport
