#pragma once

#include <cstdio>
#include <string>

#include "platform/Host.h"

namespace TestSupport {

// The whole content of a file as the host in force serves it; "<missing>" when it does not
// open.
inline std::string hostFileText(const std::string& path)
{
    std::FILE* file = Platform::host().fopen(path.c_str(), "r");
    if (file == nullptr)
        return "<missing>";
    std::string text;
    char buffer[256];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

} // namespace TestSupport
