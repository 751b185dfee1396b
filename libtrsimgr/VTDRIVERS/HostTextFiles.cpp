#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"

#include <algorithm>
#include <cstdio>

#include "platform/Host.h"

namespace HostText {

namespace {

constexpr std::size_t lineRoom = 80; // 79 characters and the terminator

} // namespace

bool firstLine(const std::string& path, std::string& line)
{
    line.clear();
    std::FILE* file = Platform::host().fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    char text[lineRoom] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    if (read)
        line = text;
    return read;
}

std::string withoutLineEnds(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

long long numberIn(const std::string& path)
{
    std::string line;
    long long value = -1;
    if (!firstLine(path, line) || std::sscanf(line.c_str(), "%lld", &value) != 1)
        return -1;
    return value;
}

std::vector<std::string> entriesOf(const std::string& directory, bool* listed)
{
    std::vector<std::string> names;
    const bool read = Platform::host().listDirectory(directory.c_str(), names) == 0;
    if (listed != nullptr)
        *listed = read;
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name == "." || name == ".."; }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

std::string formatted(const char* format, int first, int second)
{
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace HostText
