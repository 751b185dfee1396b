/*
 * Reads a file in chunks of 64 KiB and appends them to a string.
 */
#include "common/WholeFile.h"

#include <array>
#include <fstream>

namespace Common {

bool readWholeFile(const std::string& path, std::string& contents)
{
    contents.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return false;
    }
    std::array<char, 65536> chunk;
    // A short last chunk makes read fail, but gcount still tells how many bytes arrived.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        contents.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        contents.clear();
        return false;
    }
    return true;
}

} // namespace Common
