#pragma once

#include <cstdio>
#include <string>

// A helper program run through the shell, as a test reads what the programs wrote (the entries
// of a report archive).
namespace E2E {

// The standard output of a shell command and its exit status.
struct Shell {
    int status;
    std::string output;
};

inline Shell shell(const std::string& command)
{
    Shell result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, count);
    }
    result.status = pclose(pipe);
    return result;
}

// One entry of a zip archive, empty when it cannot be read.
inline std::string archiveEntry(const std::string& archive, const std::string& name)
{
    return shell("unzip -p '" + archive + "' '" + name + "'").output;
}

} // namespace E2E
